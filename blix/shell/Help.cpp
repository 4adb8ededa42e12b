/*
 * Shell helpers: rounding and locale-aware number text, the per-frame event pump and device begin
 * and end, text, line and sound output, keyboard polling, the camera update and triangle tests on
 * the XZ plane. Drawing belongs between Begin_Frame and End_Frame. Each device call here is
 * skipped while The_Device is unset. The decimal mark is taken from the user's locale on first use
 * and can be replaced with Set_Decimal_Mark.
 */
#include "Help.h"

#include "Form1.h"
#include "GameHooks.h"
#include "Inicializacia.h"
#include "KeyNames.h"
#include "Settings.h"

#include <langinfo.h>
#include <locale.h>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace blix {

float Round_To(float value, int decimals)
{
    // Works in double to keep the scaled value exact enough. For example, Round_To(1.23456, 4)
    // scales to 12345.6, which rounds to 12346 and gives 1.2346.
    const double scale = std::pow(10.0, decimals);
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

namespace {

std::string& shown_decimal_mark()
{
    // Filled from the locale the first time either Decimal_Mark or Set_Decimal_Mark runs.
    static std::string mark = User_Decimal_Mark();
    return mark;
}

} // namespace

std::string User_Decimal_Mark()
{
    // "" takes the locale's name from the environment, as setlocale would.
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    // A locale the environment names but that cannot be loaded falls back to ".", as does an empty
    // radix.
    if (user == static_cast<locale_t>(nullptr))
        return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // The radix text belongs to the locale object, so it is copied into a std::string before
    // freelocale releases it.
    std::string mark = radix && *radix ? radix : ".";
    freelocale(user);
    return mark;
}

const std::string& Decimal_Mark() { return shown_decimal_mark(); }

// An empty mark becomes ".", so With_Decimal_Mark never deletes the point.
void Set_Decimal_Mark(const std::string& mark) { shown_decimal_mark() = mark.empty() ? "." : mark; }

std::string With_Decimal_Mark(std::string text)
{
    const std::string& mark = Decimal_Mark();
    // Only the first '.' is replaced. "%.7g" output holds at most one, even in exponent form such
    // as "1.5e+10".
    if (const std::size_t dot = text.find('.'); dot != std::string::npos && mark != ".")
        text.replace(dot, 1, mark);
    return text;
}

std::string Number_To_Text(float value)
{
    char text[32];
    // Seven significant digits: 1234.5678f prints as "1234.568". The 32-byte buffer covers the
    // longest form, such as "-3.402823e+38".
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return With_Decimal_Mark(text);
}

void Pump_Messages()
{
    // The main window's events go first, then the editor windows', as the hook requires.
    if (Main_Window)
        Main_Window->pump_events(form1());
    call_hook(game_hooks().Pump_Editor_Windows);
}

void Begin_Frame()
{
    // Events are pumped even without a device, so closing the window still clears Running through
    // Form1.
    Pump_Messages();
    if (!The_Device)
        return;
    The_Device->clear(clear_flags::kTarget | clear_flags::kZBuffer,
                      Pack_Color(Clear_Color[0], Clear_Color[1], Clear_Color[2]), 1.0f, 0);
    The_Device->begin_scene();
}

void End_Frame()
{
    if (!The_Device)
        return;
    The_Device->end_scene();
    The_Device->present();
}

void Draw_Text(const std::string& text, float top, float left) { Draw_Text(text, top, left, 0xFFFFFFFFu); }

void Draw_Text(const std::string& text, float top, float left, std::uint32_t color)
{
    // Rounds to the nearest whole pixel. Text_Rect is global and keeps this rectangle after the
    // call.
    const auto whole = [](float v) { return static_cast<std::int32_t>(std::nearbyint(v)); };
    Text_Rect = Rect{whole(left), whole(top), whole(Screen_Width), whole(Screen_Height)};
    if (The_Device && Text_Font)
        The_Device->draw_text(*Text_Font, text, Text_Rect, color);
}

void Draw_Line(const Vector3& start, const Vector3& end, float r, float g, float b)
{
    if (!The_Device)
        return;
    Device& d = *The_Device;
    // The endpoints are in world coordinates, so the world transform is reset. The material is set
    // to white after the draw because it stays set on the device for the draws that follow.
    d.set_transform(TransformKind::World, matrix_identity());
    Material line;
    line.diffuse = line.ambient = ColorValue{r, g, b, 1.0f};
    d.set_material(line);
    // Normals and texture coordinates are zero. Two vertices make one LineList primitive, hence
    // the count of 1.
    const MeshVertex vertices[2] = {{start.x, start.y, start.z, 0, 0, 0, 0, 0}, {end.x, end.y, end.z, 0, 0, 0, 0, 0}};
    d.set_vertex_format(kMeshVertexFormat);
    d.draw_primitive_up(PrimitiveType::LineList, 1, vertices, sizeof(MeshVertex));
    Material white;
    white.diffuse = white.ambient = ColorValue{1, 1, 1, 1};
    d.set_material(white);
}

void Play_Sound(const std::string& name, float player)
{
    // Only players 0 and 1 make a sound, and none while the settings mute it.
    if ((player == 0.0f || player == 1.0f) && Main_Window && !Current_Settings().mute)
        Main_Window->play_sound(Media_Paths.Sound + name + ".wav");
}

std::int32_t Float_To_Bits(float value)
{
    // Copying bytes reinterprets the float without breaking aliasing rules; 1.0f gives 0x3F800000.
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

namespace {

KeyState handed_on_keys{};

} // namespace

// 0x80 is ORed into Key_State by Read_Key_State, so a handed-on key reads as down even when the
// keyboard reports it up.
void Set_Handed_On_Key(std::uint8_t scan_code, bool down) { handed_on_keys[scan_code] = down ? 0x80 : 0; }

void Forget_Handed_On_Keys() { handed_on_keys.fill(0); }

bool Read_Key_State()
{
    // When there is no keyboard or the read fails, the state is zeroed so no earlier press
    // lingers. Handed-on keys are still merged in, and the result is true if any is set.
    const bool read = The_Keyboard && The_Keyboard->read_state(Key_State);
    if (!read)
        Key_State.fill(0);
    bool handed_on = false;
    for (std::size_t i = 0; i < Key_State.size(); ++i) {
        Key_State[i] |= handed_on_keys[i];
        handed_on = handed_on || handed_on_keys[i] != 0;
    }
    return read || handed_on;
}

bool Key_Down(const std::string& name)
{
    if (!Read_Key_State())
        return false;
    // Unnamed codes have the empty name; it never counts as a key.
    if (name.empty())
        return false;
    // Every call reads the keyboard again and then compares the name against each of the 256 codes
    // that are down.
    for (int i = 0; i < 256; ++i)
        if (Key_State[static_cast<std::size_t>(i)] != 0 && name == Key_Name(i))
            return true;
    return false;
}

bool Key_Code_Down(std::uint8_t scan_code)
{
    if (!Read_Key_State())
        return false;
    // Code 0 never counts as down.
    return scan_code != 0 && Key_State[scan_code] != 0;
}

void Update_Camera(Truth lock_x, Truth lock_y, Truth lock_z)
{
    const Vector3 previous = Camera_Position;
    // The step is turned by the orientation of the previous pass. For example, velocity (0,0,1)
    // with Frame_Factor 1.5 (a 30 ms pass) moves the camera 1.5 units along its old forward axis.
    const Vector3 step = vec3_transform_normal(Camera_Velocity * Frame_Factor, Camera_Matrix);
    Camera_Position = Camera_Position + step;
    const Quaternion q =
        quaternion_rotation_yaw_pitch_roll(Camera_Yaw * kDegreesToRadians, Camera_Pitch * kDegreesToRadians, 0.0f);
    // The view matrix is built from the moved position before the locks and rounding below. Those
    // change only Camera_Position, which the next call builds from.
    Camera_Matrix = matrix_affine_transformation(1.0f, {0, 0, 0}, q, Camera_Position);
    matrix_inverse(Camera_Matrix, View_Matrix);
    Camera_Position.x = lock_x != kFalse ? previous.x : Round_To(Camera_Position.x, 4);
    Camera_Position.y = lock_y != kFalse ? previous.y : Round_To(Camera_Position.y, 4);
    Camera_Position.z = lock_z != kFalse ? previous.z : Round_To(Camera_Position.z, 4);
    if (The_Device)
        The_Device->set_transform(TransformKind::View, View_Matrix);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Vector3 Edge_Normal(const Vector3& p, const Vector3& q, const Vector3& r, const Vector3& s)
{
    // Cross product of the edge s−r with the edge q−p, scaled to unit length.
    return vec3_normalize(vec3_cross(s - r, q - p));
}

bool Same_Side(const Vector3& p, const Vector3& q, const Vector3& r, const Vector3& s)
{
    // Tests whether p and q lie on the same side of the line through r and s. Normalizing keeps
    // the sign of the dot product, and a point on the line (a dot of 0) counts as the same side.
    const Vector3 first = vec3_normalize(vec3_cross(r - p, r - s));
    const Vector3 second = vec3_normalize(vec3_cross(r - q, r - s));
    return vec3_dot(first, second) >= 0.0f;
}

bool Point_In_Triangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    // p is inside when, for each edge, it lies on the same side as the vertex opposite that edge.
    return Same_Side(p, b, a, c) && Same_Side(p, a, b, c) && Same_Side(p, c, a, b);
}

bool Triangle_Height(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c, float& height)
{
    height = 0.0f;
    // The triangle and point are flattened to y = 0, so only X and Z decide containment. A
    // vertical line from y = 1000 to −1000 then finds the height on the triangle's plane; a flat
    // triangle at y = 2 gives 2. When no intersection is found, the result is still true but
    // height stays 0.
    const bool inside = Point_In_Triangle(p, {a.x, 0, a.z}, {b.x, 0, b.z}, {c.x, 0, c.z});
    if (inside) {
        const Plane plane = plane_from_points(a, b, c);
        Vector3 hit;
        if (plane_intersect_line(plane, {p.x, 1000.0f, p.z}, {p.x, -1000.0f, p.z}, hit))
            height = Round_To(hit.y, 4);
    }
    return inside;
}

} // namespace blix
