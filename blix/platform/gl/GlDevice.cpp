/*
 * Draws a Direct3D-style fixed-function device through legacy OpenGL on an SDL window. Render,
 * texture-stage, light and material state is kept in `state_` and sent to OpenGL lazily: setters
 * mark bits in `dirty_`, and `apply_state` sends only the marked groups before each draw. Every
 * draw lands in one off-screen framebuffer that is either the back buffer's size or the window's
 * letterboxed size. A present either reads that picture back and scales it into the SDL window
 * surface, or blits it into the default framebuffer and swaps. Text lines are rendered by SDL_ttf
 * into one atlas texture and queued as quads, and draws recorded between `begin_static_layer` and
 * `end_static_layer` may be answered from kept colour and depth buffers. For that reason every
 * draw, clear, present, read-back or resize first calls `flush_text` and `abandon_static` to keep
 * the order of pixels.
 */
#include "GlDevice.h"

#include "SdlWindow.h"
#include "VertexLighting.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace blix {

namespace {

// A texture with its OpenGL name; deleted with the context still alive only.
class GlTexture : public Texture {
public:
    // `alive` is the device's shared flag. The destructor deletes the OpenGL name only while it is
    // still true, because `~GlDevice` sets it false before the context is deleted.
    GlTexture(int width, int height, std::shared_ptr<bool> alive) : Texture(width, height), alive_(std::move(alive)) {}
    ~GlTexture() override
    {
        if (name && *alive_)
            glDeleteTextures(1, &name);
    }
    // Stays 0 until `texture_name` first generates an OpenGL name for this texture.
    GLuint name = 0;
    // The `version()` last sent with `glTexImage2D`. `texture_name` uploads the whole image again
    // whenever the two differ.
    std::uint64_t uploaded = 0;
    // Whether every texel's alpha is 255, for the version `opaque_version`.
    bool opaque = false;
    std::uint64_t opaque_version = 0;
    // The filter and address modes last set on this texture by `bind_stage`, so `glTexParameteri`
    // runs only when a stage asks for different ones.
    std::uint32_t applied_mag = 0, applied_min = 0, applied_u = 0, applied_v = 0;

private:
    std::shared_ptr<bool> alive_;
};

// Opens the font file at 96 DPI. `ttf` stays null when the file name is empty or SDL_ttf cannot
// start, and the text paths then return false or null.
class GlFont : public Font {
public:
    GlFont(const std::string& face, float points, const std::string& file)
        : Font(face, points, file)
    {
        if (!file.empty() && (TTF_WasInit() || TTF_Init() == 0)) {
            // Points are rounded and kept at least 1, so 10.4 opens size 10 and 0.3 opens size 1.
            const unsigned size = static_cast<unsigned>(std::max(1L, std::lround(points)));
            ttf = TTF_OpenFontDPI(file.c_str(), static_cast<int>(size), 96, 96);
        }
    }
    ~GlFont() override
    {
        if (ttf)
            TTF_CloseFont(ttf);
    }
    TTF_Font* ttf = nullptr;
};

// Compare codes without a case of their own, including an always-pass code, become `GL_ALWAYS`.
GLenum gl_compare(std::uint32_t f)
{
    switch (f) {
    case compare::kNever: return GL_NEVER;
    case compare::kLess: return GL_LESS;
    case compare::kEqual: return GL_EQUAL;
    case compare::kLessEqual: return GL_LEQUAL;
    case compare::kGreater: return GL_GREATER;
    case compare::kNotEqual: return GL_NOTEQUAL;
    case compare::kGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Any blend code without a case, including a code for one, becomes `GL_ONE`.
GLenum gl_blend(std::uint32_t b)
{
    switch (b) {
    case blend::kZero: return GL_ZERO;
    case blend::kSrcColor: return GL_SRC_COLOR;
    case blend::kInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case blend::kSrcAlpha: return GL_SRC_ALPHA;
    case blend::kInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case blend::kDestAlpha: return GL_DST_ALPHA;
    case blend::kInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case blend::kDestColor: return GL_DST_COLOR;
    case blend::kInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// Triangle lists and any unknown type are drawn as `GL_TRIANGLES`.
GLenum gl_primitive(PrimitiveType t)
{
    switch (t) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Only the low four bits of the argument pick the source. Anything other than diffuse or texture
// takes the primary colour on stage 0 and the previous stage's result on later stages.
GLenum gl_source(std::uint32_t arg, int stage)
{
    switch (arg & 0x0F) {
    case texture_arg::kDiffuse: return GL_PRIMARY_COLOR;
    case texture_arg::kTexture: return GL_TEXTURE;
    default: return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
    }
}

// One half (colour or alpha) of a texture stage as a combiner setting.
void set_combiner(bool alpha, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2, int stage)
{
    const GLenum mode = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
    const GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
    const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    // Plain modulate and every op without a case combine as `GL_MODULATE` with scale 1.
    GLenum combine = GL_MODULATE;
    GLfloat factor = 1.0f;
    GLenum a = gl_source(arg1, stage), b = gl_source(arg2, stage);
    switch (op) {
    case texture_op::kSelectArg1: combine = GL_REPLACE; break;
    // `GL_REPLACE` reads source 0 only, so argument 2 is moved into that place.
    case texture_op::kSelectArg2: combine = GL_REPLACE; a = b; break;
    case texture_op::kModulate2x: factor = 2.0f; break;
    case texture_op::kModulate4x: factor = 4.0f; break;
    case texture_op::kAdd: combine = GL_ADD; break;
    // A disabled stage passes on the colour it receives unchanged.
    case texture_op::kDisable: combine = GL_REPLACE; a = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS; break;
    default: break;
    }
    glTexEnvi(GL_TEXTURE_ENV, mode, static_cast<GLint>(combine));
    glTexEnvi(GL_TEXTURE_ENV, src0, static_cast<GLint>(a));
    glTexEnvi(GL_TEXTURE_ENV, src1, static_cast<GLint>(b));
    // Both operands always take the colour or alpha itself: the argument bits above the low four
    // are not used.
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
    // A scale of 2 or 4 is what sets Modulate2x and Modulate4x apart from Modulate.
    glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

void color4(const ColorValue& c, GLfloat out[4])
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Direct3D-style clip depth is 0..w; OpenGL's is -w..w.
Matrix depth_fix(const Matrix& projection)
{
    // With points as row vectors, as `world * view` below implies, this makes z' = 2z - w. Then z
    // = 0 gives -w and z = w gives w.
    Matrix fix = matrix_identity();
    fix.m[2][2] = 2.0f;
    fix.m[3][2] = -1.0f;
    return projection * fix;
}

} // namespace

// Fits a bw:bh picture inside a dw:dh drawable and centres it. For a 1920x1080 drawable and a
// 640x480 picture: 1920*480 >= 1080*640, so the height is 1080, the width is 1080*640/480 = 1440,
// x = 240 and y = 0. If any size is not positive, the whole drawable is returned at the origin,
// with its sizes clamped to 0.
Letterbox letterbox(int dw, int dh, int bw, int bh)
{
    if (dw <= 0 || dh <= 0 || bw <= 0 || bh <= 0)
        return {0, 0, std::max(dw, 0), std::max(dh, 0)};
    Letterbox box;
    // Aspect ratios are compared cross-multiplied in 64 bits, with no division and no float
    // rounding.
    if (static_cast<long long>(dw) * bh >= static_cast<long long>(dh) * bw) {
        box.height = dh;
        box.width = static_cast<int>(static_cast<long long>(dh) * bw / bh);
    } else {
        box.width = dw;
        box.height = static_cast<int>(static_cast<long long>(dw) * bh / bw);
    }
    box.x = (dw - box.width) / 2;
    box.y = (dh - box.height) / 2;
    return box;
}

// Maps window coordinates back to back-buffer coordinates through the box. With the box above and
// a 640-wide picture, x = 1200 gives (1200-240)*640/1440 = 426.7. Points over the bars map outside
// 0..back size. An empty box leaves the values unchanged.
void map_to_back_buffer(const Letterbox& box, int back_width, int back_height, float x, float y, float& out_x,
                        float& out_y)
{
    out_x = x;
    out_y = y;
    if (box.width <= 0 || box.height <= 0)
        return;
    out_x = (x - static_cast<float>(box.x)) * static_cast<float>(back_width) / static_cast<float>(box.width);
    out_y = (y - static_cast<float>(box.y)) * static_cast<float>(back_height) / static_cast<float>(box.height);
}

// A forced value of "picture" or "window" wins. Otherwise a renderer string naming one of the
// software rasterisers draws at the picture's size, and any other renderer (or a null string)
// draws at the window's size.
DrawSize choose_draw_size(const char* renderer, const char* forced)
{
    if (forced && std::strcmp(forced, "picture") == 0)
        return DrawSize::Picture;
    if (forced && std::strcmp(forced, "window") == 0)
        return DrawSize::Window;
    const std::string name = renderer ? renderer : "";
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(software) != std::string::npos)
            return DrawSize::Picture;
    return DrawSize::Window;
}

void draw_software_frames_on_this_thread()
{
    // An overwrite flag of 0 keeps any value already set in the environment.
    setenv("LP_NUM_THREADS", "0", 0);
}

// A forced "gl" or "copy" wins. Otherwise picture-size drawing is presented by copying and
// window-size drawing through OpenGL.
PresentPath choose_present_path(DrawSize size, const char* forced)
{
    if (forced && std::strcmp(forced, "gl") == 0)
        return PresentPath::OpenGL;
    if (forced && std::strcmp(forced, "copy") == 0)
        return PresentPath::Copy;
    return size == DrawSize::Picture ? PresentPath::Copy : PresentPath::OpenGL;
}

GlDevice::GlDevice(SDL_Window* window, int width, int height)
    : Device(width, height), window_(window), alive_(std::make_shared<bool>(true))
{
}

// Construction and `init` are apart so `init` can report its reason in `error`. On failure the
// device is destroyed and null is returned.
std::unique_ptr<GlDevice> GlDevice::create(SDL_Window* window, int width, int height, std::string& error)
{
    std::unique_ptr<GlDevice> device(new GlDevice(window, width, height));
    if (!device->init(error))
        return nullptr;
    return device;
}

bool GlDevice::init(std::string& error)
{
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create the OpenGL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // `vsync_` records whether a swap interval of 1 was accepted. Without it, `do_present` calls
    // `pace` to limit the frame rate itself.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;

    if (const GLubyte* name = glGetString(GL_RENDERER))
        renderer_ = reinterpret_cast<const char*>(name);
    // The renderer string can be read only once the context is current, which is why the draw size
    // is chosen here and not in the constructor.
    draw_size_ = choose_draw_size(renderer_.c_str(), std::getenv("BLIX_DRAW_SIZE"));
    present_path_ = choose_present_path(draw_size_, std::getenv("BLIX_PRESENT"));
    // The window surface must be plain X11 shared memory: SDL's other kind is
    // a renderer of its own on this window, beside our context.
    if (present_path_ == PresentPath::Copy) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        // The watch marks the window's pixels as lost, so the next copy writes the whole picture.
        // `~GlDevice` removes it.
        SDL_AddEventWatch(&GlDevice::watch_window, this);
    }
    // Keeping the static layer pays where pixels cost CPU time, and needs
    // copies between buffers that are not draws.
    const char* keep = std::getenv("BLIX_STATIC_LAYER");
    static_supported_ = SDL_GL_ExtensionSupported("GL_ARB_copy_image");
    // `copy_static` needs GL_ARB_copy_image. The layer is used only on the copy path, and
    // BLIX_STATIC_LAYER=0 turns it off.
    static_layer_ = static_supported_ && present_path_ == PresentPath::Copy && !(keep && std::strcmp(keep, "0") == 0);
    // This framebuffer with its colour and 16-bit depth renderbuffers is the target of every draw
    // and clear. The default framebuffer only receives blits in `do_present`.
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_buffer_);
    glGenRenderbuffers(1, &depth_buffer_);
    const Letterbox box = output_rect();
    const bool window_size = draw_size_ == DrawSize::Window && box.width > 0 && box.height > 0;
    // Window-size drawing starts at the letterboxed size. If that box is empty, or drawing is at
    // picture size, the back buffer's own size is used.
    if (!size_drawing(window_size ? box.width : back_buffer_width(), window_size ? box.height : back_buffer_height())) {
        error = "the adapter cannot pair the back buffer with a 16-bit depth buffer";
        return false;
    }
    // An alignment of 1 lets tightly packed rows of any width go up and come back without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The vertex array is always on. Normal, colour and texture-coordinate arrays are switched per
    // draw.
    glEnableClientState(GL_VERTEX_ARRAY);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    last_present_ = std::chrono::steady_clock::now();
    // Every group marked, so the first draw sends the whole state.
    dirty_ = kDirtyAll;
    return true;
}

// Text still waiting and a static recording both belong to the old buffers, so they are drawn
// first. New storage has undefined pixels, so the kept copy stops matching. The viewport, scissor
// and point sizes go through `drawing_rect` or the drawing size, so they are marked dirty. The
// result is false when the driver rejects the buffers at this size.
bool GlDevice::size_drawing(int width, int height)
{
    flush_text();
    abandon_static();
    static_kept_valid_ = false;
    glBindRenderbuffer(GL_RENDERBUFFER, color_buffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_buffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_);
    draw_width_ = width;
    draw_height_ = height;
    dirty_ |= kDirtyViewport | kDirtyScissor | kDirtyRender;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Scales a back-buffer rectangle (origin top-left, y down) to drawing pixels with rounding, and
// returns it as x, y, width, height from OpenGL's bottom-left origin. With a 640x480 back buffer
// drawn at 1440x1080: left 100 gives (144000+320)/640 = 225, and top 0 with bottom 480 gives y =
// 1080 - 1080 = 0 and a height of 1080.
std::array<int, 4> GlDevice::drawing_rect(int left, int top, int right, int bottom) const
{
    const auto along = [](int v, int drawn, int back) {
        return static_cast<int>((static_cast<long long>(v) * drawn + back / 2) / back);
    };
    const int x0 = along(left, draw_width_, back_buffer_width()), x1 = along(right, draw_width_, back_buffer_width());
    const int y0 = along(top, draw_height_, back_buffer_height());
    const int y1 = along(bottom, draw_height_, back_buffer_height());
    return {x0, draw_height_ - y1, x1 - x0, y1 - y0};
}

// Events for other windows are ignored. The flag is set here and exchanged atomically in
// `present_copy`, which reads and clears it in one step. The return value is ignored for event
// watches.
int GlDevice::watch_window(void* self, SDL_Event* event)
{
    auto* device = static_cast<GlDevice*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(device->window_))
        switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            device->window_lost_pixels_ = true;
            break;
        default:
            break;
        }
    return 1;
}

GlDevice::~GlDevice()
{
    SDL_DelEventWatch(&GlDevice::watch_window, this);
    if (context_) {
        // The context is made current so the deletes reach the right context. Names that were
        // never made are 0.
        SDL_GL_MakeCurrent(window_, context_);
        // OpenGL passes over the names never made (0).
        glDeleteTextures(1, &text_atlas_);
        const GLuint framebuffers[] = {framebuffer_, read_framebuffer_};
        glDeleteFramebuffers(2, framebuffers);
        const GLuint renderbuffers[] = {color_buffer_, depth_buffer_, read_buffer_, kept_colour_, kept_depth_};
        glDeleteRenderbuffers(5, renderbuffers);
        range_lights_.unbind();
        range_lights_.release();
        // Textures still held elsewhere die with the context.
        *alive_ = false;
        state_ = DeviceState{};
        SDL_GL_DeleteContext(context_);
    }
}

std::shared_ptr<Texture> GlDevice::make_texture(int width, int height)
{
    // Every texture shares `alive_`, the flag its destructor checks before it deletes its name.
    return std::make_shared<GlTexture>(width, height, alive_);
}

std::shared_ptr<Font> GlDevice::create_font(const std::string& face, float points)
{
    // The face is resolved to a file through fontconfig first. A face that resolves to no file
    // gives a font with no SDL_ttf face.
    return std::make_shared<GlFont>(face, points, resolve_font_file(face));
}

Letterbox GlDevice::output_rect() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // This is where the back-buffer picture sits in the window's current drawable size.
    return letterbox(w, h, back_buffer_width(), back_buffer_height());
}

// Generates the name on first use, binds it to the active texture unit (so callers select the unit
// first), and uploads the RGBA pixels again whenever the version has moved. The texture is left
// bound.
unsigned GlDevice::texture_name(Texture& texture)
{
    auto& t = static_cast<GlTexture&>(texture);
    if (!t.name)
        glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    if (t.uploaded != t.version()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
        t.uploaded = t.version();
    }
    return t.name;
}

// Checks every fourth byte from index 3, the alpha bytes, and caches the answer against the
// texture's version. An empty pixel vector counts as opaque.
bool GlDevice::texture_opaque(Texture& texture)
{
    auto& t = static_cast<GlTexture&>(texture);
    if (t.opaque_version != t.version()) {
        const std::vector<std::uint8_t>& px = t.pixels();
        bool all = true;
        for (std::size_t i = 3; i < px.size() && all; i += 4)
            all = px[i] == 255;
        t.opaque = all;
        t.opaque_version = t.version();
    }
    return t.opaque;
}

// Answers true only when every fragment of this call surely has alpha 1, which lets `apply_state`
// leave blending and the alpha test off. Points, and two active stages, answer false. The primary
// alpha is 1 when lit drawing takes a material diffuse alpha of at least 1 and not the vertex
// colour, or when unlit drawing has no vertex colour and so uses the constant white that
// `draw_now` sets.
bool GlDevice::alpha_is_one(const DrawCall& call)
{
    if (call.type == PrimitiveType::PointList)
        return false;
    const auto& textures = state_.textures;
    const bool stage0 = textures[0] && texture_stage_state(0, TextureStageState::ColorOp) != texture_op::kDisable;
    if (stage0 && textures[1] && texture_stage_state(1, TextureStageState::ColorOp) != texture_op::kDisable)
        return false; // two stages: not worth following
    const VertexLayout& layout = call.layout;
    const bool lit = render_state(RenderState::Lighting) && !layout.pretransformed;
    bool primary = false;
    if (lit)
        primary = !(layout.diffuse >= 0 && render_state(RenderState::ColorVertex)) && state_.material.diffuse.a >= 1.0f;
    else
        primary = layout.diffuse < 0;
    if (!stage0)
        return primary;
    const auto source = [&](std::uint32_t arg) {
        // The texture argument is known to be 1 only if every texel's alpha is 255. Any other
        // argument takes the primary alpha.
        return (arg & 0x0F) == texture_arg::kTexture ? texture_opaque(*textures[0]) : primary;
    };
    const auto ts = [this](TextureStageState s) { return texture_stage_state(0, s); };
    const bool a = source(ts(TextureStageState::AlphaArg1)), b = source(ts(TextureStageState::AlphaArg2));
    switch (ts(TextureStageState::AlphaOp)) {
    case texture_op::kSelectArg1: return a;
    case texture_op::kSelectArg2: return b;
    case texture_op::kModulate:
    case texture_op::kModulate2x:
    case texture_op::kModulate4x: return a && b;
    // A sum saturates, so one argument at 1 is enough. Modulate needs both.
    case texture_op::kAdd: return a || b;
    default: return primary;
    }
}

// Directions and positions are given in world space. OpenGL transforms them by the model-view
// matrix at the time of `glLightfv`, so the view alone is loaded first. Enabled lights fill the
// first `kMaxActiveLights` slots in index order, and later ones are dropped. `range_lights_`
// receives the same slots.
void GlDevice::apply_lights()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&state_.view.m[0][0]);
    int slot = 0;
    range_lights_.clear_slots();
    for (std::size_t i = 0; i < state_.lights.size() && slot < kMaxActiveLights; ++i) {
        if (!state_.lights_enabled[i])
            continue;
        const Light& l = state_.lights[i];
        range_lights_.set_slot(slot, l);
        const GLenum id = GL_LIGHT0 + static_cast<GLenum>(slot++);
        GLfloat c[4];
        glEnable(id);
        color4(l.diffuse, c);
        glLightfv(id, GL_DIFFUSE, c);
        color4(l.specular, c);
        glLightfv(id, GL_SPECULAR, c);
        color4(l.ambient, c);
        glLightfv(id, GL_AMBIENT, c);
        if (l.type == LightType::Directional) {
            // A w of 0 makes a directional light, and OpenGL's vector points toward the light,
            // hence the negated direction.
            const GLfloat p[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
            glLightfv(id, GL_POSITION, p);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
            glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        const GLfloat p[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
        glLightfv(id, GL_POSITION, p);
        const bool no_attenuation = l.attenuation0 == 0.0f && l.attenuation1 == 0.0f && l.attenuation2 == 0.0f;
        // All three factors at 0 would divide by zero, so a constant factor of 1 is used in their
        // place. Negative factors are raised to 0.
        glLightf(id, GL_CONSTANT_ATTENUATION, no_attenuation ? 1.0f : std::max(0.0f, l.attenuation0));
        glLightf(id, GL_LINEAR_ATTENUATION, std::max(0.0f, l.attenuation1));
        glLightf(id, GL_QUADRATIC_ATTENUATION, std::max(0.0f, l.attenuation2));
        if (l.type == LightType::Spot) {
            const GLfloat d[3] = {l.direction.x, l.direction.y, l.direction.z};
            glLightfv(id, GL_SPOT_DIRECTION, d);
            // Half of `phi` is converted to degrees and kept in OpenGL's 0..90 cutoff range. The
            // exponent is kept in its 0..128 range.
            glLightf(id, GL_SPOT_CUTOFF, std::clamp(l.phi * 0.5f / kDegreesToRadians, 0.0f, 90.0f));
            glLightf(id, GL_SPOT_EXPONENT, std::clamp(l.falloff, 0.0f, 128.0f));
        } else {
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    // Slots not filled this time are switched off, so lights disabled since the last call go dark.
    for (; slot < kMaxActiveLights; ++slot)
        glDisable(GL_LIGHT0 + static_cast<GLenum>(slot));
}

// Sends the dirty groups in a fixed order: viewport, then lights (which leave the view in the
// model-view matrix, so the transform is reloaded after), scissor, transform, material, and the
// render state. `applied_mode_` and `applied_opaque_` remember the last draw's kind, because
// switching between pretransformed and transformed vertices, or between opaque and not, changes
// the projection, lighting, blending and alpha test.
void GlDevice::apply_state(bool pretransformed, bool opaque)
{
    const int mode = pretransformed ? 1 : 0;
    std::uint32_t dirty = force_state_updates_ ? static_cast<std::uint32_t>(kDirtyAll) : dirty_;
    if (mode != applied_mode_)
        dirty |= kDirtyTransform | kDirtyRender;
    if (opaque != applied_opaque_)
        dirty |= kDirtyRender;
    applied_mode_ = mode;
    applied_opaque_ = opaque;
    const auto rs = [this](RenderState s) { return render_state(s); };
    const auto rf = [this](RenderState s) { return render_state_float(s); };

    // Lights are given in world space and fixed by the view at the time they
    // are set; they go in before the model-view matrix is loaded.
    if (dirty & kDirtyView)
        dirty |= kDirtyLights;
    if (dirty & kDirtyLights)
        dirty |= kDirtyTransform;
    if (dirty & kDirtyViewport) {
        const Viewport& v = state_.viewport;
        // The viewport is given in back-buffer pixels and lands in drawing pixels. The depth range
        // is the viewport's own min and max z.
        const auto r = drawing_rect(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.x + v.width),
                                    static_cast<int>(v.y + v.height));
        glViewport(r[0], r[1], r[2], r[3]);
        glDepthRange(v.min_z, v.max_z);
        dirty |= kDirtyTransform | kDirtyRender; // point sizes follow the viewport height
    }
    if (dirty & kDirtyLights)
        apply_lights();
    if (dirty & kDirtyScissor) {
        if (state_.scissor) {
            const Rect& r = state_.scissor_rect;
            // The rectangle is clamped to the back buffer, with right and bottom not below left
            // and top, so the size is never negative. A scissor from -20 to 5000 on a 640-wide
            // buffer becomes 0..640.
            const int left = std::clamp(r.left, 0, back_buffer_width());
            const int right = std::clamp(r.right, left, back_buffer_width());
            const int top = std::clamp(r.top, 0, back_buffer_height());
            const int bottom = std::clamp(r.bottom, top, back_buffer_height());
            glEnable(GL_SCISSOR_TEST);
            const auto d = drawing_rect(left, top, right, bottom);
            glScissor(d[0], d[1], d[2], d[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }
    if (dirty & kDirtyTransform) {
        glMatrixMode(GL_PROJECTION);
        if (pretransformed) {
            const Viewport& v = state_.viewport;
            glLoadIdentity();
            // Screen pixels of the whole viewport, depth 0..1.
            glOrtho(v.x, v.x + v.width, v.y + v.height, v.y, 0.0, -1.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        } else {
            // The projection is multiplied so clip depth runs over OpenGL's range.
            const Matrix projection = depth_fix(state_.projection);
            glLoadMatrixf(&projection.m[0][0]);
            glMatrixMode(GL_MODELVIEW);
            // With row vectors, world then view is the product OpenGL needs, and the row-major
            // matrix loads as its column-major one unchanged.
            const Matrix model_view = state_.world * state_.view;
            glLoadMatrixf(&model_view.m[0][0]);
        }
    }
    if (dirty & kDirtyMaterial) {
        const Material& m = state_.material;
        GLfloat c[4];
        color4(m.diffuse, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
        color4(m.ambient, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
        color4(m.emissive, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
        // With specular light off, the material's specular colour is sent as black.
        color4(rs(RenderState::SpecularEnable) ? m.specular : ColorValue{0, 0, 0, 0}, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
        // Shininess is kept in OpenGL's 0..128 range.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    }
    if (dirty & kDirtyRender) {
        const bool lit = rs(RenderState::Lighting) && !pretransformed;
        lit ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
        // Specular light off means a black specular colour: one colour then
        // gives the same pixels without the renderer adding a second one.
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                      rs(RenderState::SpecularEnable) ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
        // The ambient render state is a packed ARGB value whose alpha is forced to 255.
        const ColorValue ambient = color_from_argb(rs(RenderState::Ambient) | 0xFF000000u);
        GLfloat a[4];
        color4(ambient, a);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a);
        rs(RenderState::NormalizeNormals) ? glEnable(GL_NORMALIZE) : glDisable(GL_NORMALIZE);
        rs(RenderState::ZEnable) ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthMask(rs(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
        glDepthFunc(gl_compare(rs(RenderState::ZFunc)));
        switch (rs(RenderState::FillMode)) {
        case fill_mode::kPoint: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
        case fill_mode::kWireframe: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
        default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
        }
        // Screen-clockwise triangles are the front faces.
        glFrontFace(GL_CW);
        switch (rs(RenderState::CullMode)) {
        case cull_mode::kClockwise: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
        case cull_mode::kCounterClockwise: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
        default: glDisable(GL_CULL_FACE); break;
        }
        // Where every pixel's alpha is 1, blending by it and testing it
        // change nothing: leaving them off spares the renderer reading the
        // target and lets it test depth before shading.
        const std::uint32_t src = rs(RenderState::SrcBlend), dst = rs(RenderState::DestBlend);
        // Source-alpha blending of a source whose alpha is 1 writes the source unchanged, so it
        // can stay off.
        const bool plain_blend = opaque && src == blend::kSrcAlpha && dst == blend::kInvSrcAlpha;
        const std::uint32_t func = rs(RenderState::AlphaFunc), ref = rs(RenderState::AlphaRef) & 0xFF;
        // The alpha test lets alpha 1 (255) through under Always, GreaterEqual with any reference,
        // and Greater only with a reference below 255. Greater against 255 would reject it, so the
        // test stays on.
        const bool one_passes = func == compare::kAlways || func == compare::kGreaterEqual ||
                                (func == compare::kGreater && ref < 255);
        rs(RenderState::AlphaBlendEnable) && !plain_blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBlendFunc(gl_blend(src), gl_blend(dst));
        rs(RenderState::AlphaTestEnable) && !(opaque && one_passes) ? glEnable(GL_ALPHA_TEST)
                                                                    : glDisable(GL_ALPHA_TEST);
        // The reference keeps its low 8 bits and is scaled to 0..1, so 128 becomes about 0.502.
        glAlphaFunc(gl_compare(func), static_cast<GLfloat>(ref) / 255.0f);
        glDisable(GL_FOG);
        // Point sizes are back-buffer pixels: as large on a larger drawing.
        const float scale = drawing_scale();
        // With point scaling, the A, B and C factors set the distance attenuation, and the size is
        // multiplied by the viewport height and the drawing scale. A size of 0.05 with a viewport
        // height of 480 and a scale of 2.25 gives 54. Otherwise the factors (1, 0, 0) keep the
        // size constant.
        if (rs(RenderState::PointScaleEnable) && !pretransformed) {
            const GLfloat abc[3] = {rf(RenderState::PointScaleA), rf(RenderState::PointScaleB),
                                    rf(RenderState::PointScaleC)};
            glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, abc);
            glPointSize(std::max(0.0f, rf(RenderState::PointSize) * static_cast<float>(state_.viewport.height) * scale));
        } else {
            const GLfloat one[3] = {1.0f, 0.0f, 0.0f};
            glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, one);
            glPointSize(std::max(0.0f, rf(RenderState::PointSize) * scale));
        }
        glPointParameterf(GL_POINT_SIZE_MIN, std::max(0.0f, rf(RenderState::PointSizeMin) * scale));
        glPointParameterf(GL_POINT_SIZE_MAX, std::max(0.0f, rf(RenderState::PointSizeMax) * scale));
        dirty |= kDirtyMaterial;
    }
    // Every marked group has been sent, so nothing is left pending.
    dirty_ = 0;
}

// Selects both the server and client texture units. A stage is on only with a texture bound, a
// colour op other than Disable, and, past stage 0, a previous stage that is not disabled either. A
// disabled stage turns its texturing and coordinate array off.
void GlDevice::bind_stage(int stage, const VertexLayout& layout, const std::uint8_t* vertices)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    const std::shared_ptr<Texture>& texture = state_.textures[static_cast<std::size_t>(stage)];
    const auto ts = [this, stage](TextureStageState s) { return texture_stage_state(stage, s); };
    const bool on = texture && ts(TextureStageState::ColorOp) != texture_op::kDisable &&
                    (stage == 0 || texture_stage_state(stage - 1, TextureStageState::ColorOp) != texture_op::kDisable);
    if (!on) {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    // Binds the texture to this unit and uploads it if its version moved.
    texture_name(*texture);
    auto& t = static_cast<GlTexture&>(*texture);
    const std::uint32_t mag = ts(TextureStageState::MagFilter), min = ts(TextureStageState::MinFilter);
    const std::uint32_t u = ts(TextureStageState::AddressU), v = ts(TextureStageState::AddressV);
    const auto address = [](std::uint32_t a) {
        // Clamp becomes clamp-to-edge and Mirror mirrored repeat. Every other mode repeats.
        return a == texture_address::kClamp ? GL_CLAMP_TO_EDGE : a == texture_address::kMirror ? GL_MIRRORED_REPEAT : GL_REPEAT;
    };
    if (force_state_updates_ || t.applied_mag != mag || t.applied_min != min || t.applied_u != u || t.applied_v != v) {
        // Only the base level is ever uploaded, so filters are linear or nearest without mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag == texture_filter::kLinear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min == texture_filter::kLinear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, address(u));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, address(v));
        t.applied_mag = mag;
        t.applied_min = min;
        t.applied_u = u;
        t.applied_v = v;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    set_combiner(false, ts(TextureStageState::ColorOp), ts(TextureStageState::ColorArg1),
                 ts(TextureStageState::ColorArg2), stage);
    set_combiner(true, ts(TextureStageState::AlphaOp), ts(TextureStageState::AlphaArg1),
                 ts(TextureStageState::AlphaArg2), stage);
    // The low 16 bits pick one of the layout's two coordinate sets. A set missing from the layout,
    // or an index of 2 or more, gives a constant coordinate of (0, 0) instead of an array.
    const std::uint32_t pair = ts(TextureStageState::TexCoordIndex) & 0xFFFF;
    const int offset = pair < 2 ? layout.texcoord[pair] : -1;
    if (offset >= 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(layout.stride), vertices + offset);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glMultiTexCoord2f(GL_TEXTURE0 + static_cast<GLenum>(stage), 0.0f, 0.0f);
    }
}

// Cached in `sprites_on_`, so OpenGL is called only when the setting changes.
void GlDevice::set_sprites(bool on)
{
    if (on == sprites_on_)
        return;
    // Coordinate replacement belongs to texture unit 0, the one the sprites use.
    glActiveTexture(GL_TEXTURE0);
    if (on) {
        glEnable(GL_POINT_SPRITE);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    } else {
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
        glDisable(GL_POINT_SPRITE);
    }
    sprites_on_ = on;
}

bool GlDevice::do_draw(const DrawCall& call)
{
    // Queued text is drawn first so that it stays beneath later draws. While the static layer
    // records, the draw is copied for `end_static_layer` and not drawn.
    flush_text();
    if (static_recording_)
        capture_static(call);
    else
        draw_now(call);
    return true;
}

// Sends the state and then the vertex arrays from the call's layout, where offsets are bytes into
// interleaved vertices of `stride` bytes.
void GlDevice::draw_now(const DrawCall& call)
{
    drawn_since_clear_ = true;
    const VertexLayout& layout = call.layout;
    apply_state(layout.pretransformed, alpha_is_one(call));
    const GLsizei stride = static_cast<GLsizei>(layout.stride);
    glVertexPointer(3, GL_FLOAT, stride, call.vertices + layout.position);
    // Pretransformed vertices and layouts without normals get a constant zero normal and no normal
    // array.
    if (layout.normal >= 0 && !layout.pretransformed) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, call.vertices + layout.normal);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    const bool lit = render_state(RenderState::Lighting) && !layout.pretransformed;
    if (layout.diffuse >= 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        // Vertex colours are four bytes read in B, G, R, A order. Without them, constant opaque
        // white stands in.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, call.vertices + layout.diffuse);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // The vertex colour drives the material diffuse only when drawing lit, with vertex colours
    // present and ColorVertex on. Colour material left on from earlier is switched off, and the
    // diffuse is sent again.
    if (lit && layout.diffuse >= 0 && render_state(RenderState::ColorVertex)) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    } else if (glIsEnabled(GL_COLOR_MATERIAL)) {
        glDisable(GL_COLOR_MATERIAL);
        dirty_ |= kDirtyMaterial; // colour material overwrote the diffuse
    }
    // Point and spot lights reach no further than their range: lit
    // triangles and lines then take the range program (points keep the fixed
    // pipeline, which sizes sprites by distance).
    const bool vertex_diffuse = lit && layout.diffuse >= 0 && render_state(RenderState::ColorVertex);
    // Lit lines and triangles use the range program when `range_lights_` says a light needs it and
    // `bind` succeeds. Otherwise the program is unbound and the fixed pipeline lights them.
    const bool ranged = lit && call.type != PrimitiveType::PointList && range_lights_.needed() &&
                        range_lights_.bind(render_state(RenderState::NormalizeNormals) != 0, vertex_diffuse,
                                           render_state(RenderState::SpecularEnable) != 0);
    if (!ranged)
        range_lights_.unbind();
    // Stage 1 goes first, so unit 0 is the active unit, server and client side, after both stages
    // are bound.
    bind_stage(1, layout, call.vertices);
    bind_stage(0, layout, call.vertices);
    // Point sprites only ever touch point lists: Mesa's coordinate replacement
    // otherwise leaks into the texture coordinates of other primitives.
    // They stay on from one point list to the next (switching them is a
    // change of the renderer's whole set-up) and go off before anything else.
    set_sprites(call.type == PrimitiveType::PointList && render_state(RenderState::PointSpriteEnable));
    // Indices are 32-bit. Without indices, `vertex_count` vertices are drawn in order.
    if (call.indices)
        glDrawElements(gl_primitive(call.type), static_cast<GLsizei>(call.index_count), GL_UNSIGNED_INT, call.indices);
    else
        glDrawArrays(gl_primitive(call.type), 0, static_cast<GLsizei>(call.vertex_count));
    // Colour material is switched off after every draw so later material sets take effect, and the
    // material is marked to be sent again.
    if (glIsEnabled(GL_COLOR_MATERIAL)) {
        glDisable(GL_COLOR_MATERIAL);
        dirty_ |= kDirtyMaterial;
    }
}

// Clears the viewport's part of the drawing. The stencil value takes no part, since the depth
// buffer has no stencil bits. A clear of both colour and depth over the whole back buffer is
// recorded in `last_clear_full_`, with its colour and depth, because the static layer needs a
// frame begun from a known clear.
bool GlDevice::do_clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil)
{
    flush_text();
    abandon_static();
    const Viewport& v = state_.viewport;
    const bool whole = v.x == 0 && v.y == 0 && v.width >= static_cast<std::uint32_t>(back_buffer_width()) &&
                       v.height >= static_cast<std::uint32_t>(back_buffer_height());
    last_clear_full_ = whole && (flags & clear_flags::kTarget) && (flags & clear_flags::kZBuffer);
    if (last_clear_full_) {
        clear_color_ = color;
        clear_z_ = z;
        drawn_since_clear_ = false;
    }
    GLbitfield mask = 0;
    if (flags & clear_flags::kTarget) {
        const ColorValue c = color_from_argb(color);
        glClearColor(c.r, c.g, c.b, c.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & clear_flags::kZBuffer) {
        // Depth is clamped to 0..1 before it is cleared to.
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // Without colour or depth flags there is nothing to clear, and `last_clear_full_` is already
    // false.
    if (!mask)
        return true;
    // A drawing at the window's size follows the window when a whole frame
    // begins (its old pixels are cleared away then anyway).
    if (draw_size_ == DrawSize::Window && (flags & clear_flags::kTarget) && v.x == 0 && v.y == 0 &&
        v.width >= static_cast<std::uint32_t>(back_buffer_width()) &&
        v.height >= static_cast<std::uint32_t>(back_buffer_height())) {
        const Letterbox box = output_rect();
        // If the new window size cannot be allocated, the drawing falls back to the back buffer's
        // size and its result is not checked.
        if (box.width > 0 && box.height > 0 && (box.width != draw_width_ || box.height != draw_height_) &&
            !size_drawing(box.width, box.height))
            size_drawing(back_buffer_width(), back_buffer_height());
    }
    // The scissor limits the clear to the viewport. The colour and depth masks are forced on so
    // the clear writes whatever the draws had set, and those two are marked to be sent again.
    glEnable(GL_SCISSOR_TEST);
    const auto r = drawing_rect(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.x + v.width),
                                static_cast<int>(v.y + v.height));
    glScissor(r[0], r[1], r[2], r[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    dirty_ |= kDirtyRender | kDirtyScissor; // depth mask, the draws' scissor
    return true;
}

// Reads the drawing into `picture_`, one 32-bit value per pixel, and scales it into the window
// surface. Only 32-bit surfaces without alpha are taken, and the read order is chosen so each
// pixel's 32-bit value matches the surface's layout. Any other format, or no surface, prints a
// message and returns false, and `do_present` then moves to the OpenGL path for good.
bool GlDevice::present_copy()
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    GLenum order = 0;
    if (surface && surface->format->format == SDL_PIXELFORMAT_RGB888)
        order = GL_BGRA;
    else if (surface && surface->format->format == SDL_PIXELFORMAT_BGR888)
        order = GL_RGBA;
    if (!order) {
        std::fprintf(stderr, "blix: the window takes no copied frames (%s); drawing through OpenGL instead\n",
                     surface ? SDL_GetPixelFormatName(surface->format->format) : SDL_GetError());
        return false;
    }
    picture_.resize(static_cast<std::size_t>(draw_width_) * static_cast<std::size_t>(draw_height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(0, 0, draw_width_, draw_height_, order, GL_UNSIGNED_INT_8_8_8_8_REV, picture_.data());
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return true; // this frame is lost, not the path
    // The box is fitted to the surface's size, which is not always the drawable's.
    const Letterbox box = letterbox(surface->w, surface->h, back_buffer_width(), back_buffer_height());
    // Only what changed goes to the window, unless the window lost its pixels.
    const bool whole = window_lost_pixels_.exchange(false);
    // The scaler returns the window rectangles it wrote, and only those are passed on to
    // `SDL_UpdateWindowSurfaceRects`.
    const std::vector<PictureScaler::WindowRect>& written =
        scaler_.scale(picture_.data(), draw_width_, draw_height_, static_cast<std::uint32_t*>(surface->pixels),
                      surface->w, surface->h, surface->pitch, box.x, box.y, box.width, box.height, whole);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!written.empty()) {
        rects_.clear();
        for (const PictureScaler::WindowRect& r : written)
            rects_.push_back(SDL_Rect{r.x, r.y, r.width, r.height});
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
    return true;
}

bool GlDevice::do_present()
{
    // A present ends the frame: queued text and any static recording are drawn, and the range
    // program and sprites are turned off, before the picture leaves.
    flush_text();
    abandon_static();
    range_lights_.unbind();
    set_sprites(false);
    // A failed copy turns the device to the OpenGL path for every later frame.
    if (present_path_ == PresentPath::Copy && !present_copy())
        present_path_ = PresentPath::OpenGL;
    if (present_path_ == PresentPath::Copy) {
        // Surface updates do not wait for vertical sync, so the copy path is always paced.
        pace();
        dirty_ |= kDirtyRender | kDirtyScissor;
        return true;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const Letterbox box = letterbox(w, h, back_buffer_width(), back_buffer_height());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Black bars where the picture does not fill the window, and only there:
    // the picture covers the rest anyway.
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    // Left, right, top and bottom bars around the box. For the 1920x1080 case, the side bars are
    // 240 wide and the top and bottom ones have height 0 and are skipped.
    const int bars[4][4] = {{0, 0, box.x, h},
                            {box.x + box.width, 0, w - box.x - box.width, h},
                            {box.x, 0, box.width, box.y},
                            {box.x, box.y + box.height, box.width, h - box.y - box.height}};
    for (const auto& bar : bars)
        if (bar[2] > 0 && bar[3] > 0) {
            glScissor(bar[0], bar[1], bar[2], bar[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    glDisable(GL_SCISSOR_TEST);
    const bool same_size = box.width == draw_width_ && box.height == draw_height_;
    // A picture already at the box's size is copied pixel for pixel. Any other size is filtered.
    glBlitFramebuffer(0, 0, draw_width_, draw_height_, box.x, box.y, box.x + box.width,
                      box.y + box.height, GL_COLOR_BUFFER_BIT, same_size ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    // The drawing framebuffer is bound again for reading and drawing, ready for the next frame.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (!vsync_)
        pace();
    // The scissor test and clear colour were changed here.
    dirty_ |= kDirtyRender | kDirtyScissor;
    return true;
}

// Sleeps until one frame of 16667 microseconds after the last present. A late frame resets the
// clock to now instead of catching up. With the last present at 0, a call at 10 ms sleeps to
// 16.667 ms, and a call at 20 ms sleeps not at all and starts from 20 ms.
void GlDevice::pace()
{
    // No vertical sync: hold the frame rate at 60 per second by sleeping.
    const auto frame = std::chrono::microseconds(16667);
    const auto now = std::chrono::steady_clock::now();
    const auto next = last_present_ + frame;
    if (now < next) {
        std::this_thread::sleep_until(next);
        last_present_ = next;
    } else {
        last_present_ = now;
    }
}

// Returns the back buffer as tightly packed RGBA, top row first, at the back buffer's size
// whatever the drawing's size is. The result is false if any OpenGL error is pending, including
// ones raised earlier.
bool GlDevice::read_back_buffer(std::vector<std::uint8_t>& rgba)
{
    flush_text();
    abandon_static();
    const int w = back_buffer_width(), h = back_buffer_height();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    rgba.resize(row * static_cast<std::size_t>(h));
    read_scratch_.resize(rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    if (draw_width_ != w || draw_height_ != h) {
        // A drawing at the window's size is read back scaled to the back buffer's.
        if (!read_framebuffer_) {
            glGenFramebuffers(1, &read_framebuffer_);
            glGenRenderbuffers(1, &read_buffer_);
            glBindRenderbuffer(GL_RENDERBUFFER, read_buffer_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, read_framebuffer_);
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, read_buffer_);
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, read_framebuffer_);
        // The scissor test would clip the blit, so it is switched off and marked to be sent again.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, draw_width_, draw_height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read_framebuffer_);
        dirty_ |= kDirtyScissor;
    }
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read_scratch_.data());
    // Both bindings go back to the drawing framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // OpenGL gives the bottom row first: copy the rows in turned round.
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                    read_scratch_.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    return glGetError() == GL_NO_ERROR;
}

// Returns where a line's rendering sits in the atlas, rendering and placing it on first use. Lines
// are cached by font file, points and text, joined by a unit separator so the parts cannot run
// together. The caller uses the entry before its next call, since that call may clear the cache. A
// missing face, an empty line or a failed rendering gives null.
const GlDevice::TextEntry* GlDevice::text_entry(const Font& font, const std::string& line)
{
    const auto* gl_font = dynamic_cast<const GlFont*>(&font);
    if (!gl_font || !gl_font->ttf || line.empty())
        return nullptr;
    const std::string key = font.file() + '\x1f' + std::to_string(font.points()) + '\x1f' + line;
    if (auto found = text_cache_.find(key); found != text_cache_.end())
        return &found->second;
    // Glyphs are rendered white, so the vertex colour sets the text's colour under the modulate
    // that `flush_text` uses.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(gl_font->ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return nullptr;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return nullptr;
    // A line wider than the atlas keeps what fits (far more than the screen).
    const int w = std::min(surface->w, kTextAtlasSide), h = std::min(surface->h, kTextAtlasSide);
    std::optional<ShelfPacker::Slot> slot = text_packer_.place(w, h);
    if (!slot) {
        // The atlas is full: the lines waiting are drawn first, then it starts again.
        flush_text();
        text_cache_.clear();
        text_packer_.reset();
        slot = text_packer_.place(w, h);
    }
    if (!slot) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (!text_atlas_) {
        glGenTextures(1, &text_atlas_);
        glBindTexture(GL_TEXTURE_2D, text_atlas_);
        // The atlas storage is allocated once, with undefined texels, and lines are copied into
        // their slots. Nearest filtering with edge clamping keeps texels one-to-one with pixels.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextAtlasSide, kTextAtlasSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, text_atlas_);
    // The surface's rows may be padded, so the row length is taken from its pitch and reset
    // afterwards to not affect later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot->x, slot->y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, surface->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_FreeSurface(surface);
    // The next draw binds its own texture again.
    dirty_ = kDirtyAll;
    return &(text_cache_[key] = TextEntry{slot->x, slot->y, w, h});
}

// Queues each line of `text` at the rectangle's left edge, with each line one line-skip below the
// last. Nothing is wrapped or aligned. Lines split at '\n' and lose a trailing '\r'. Empty lines
// only advance. The loop stops once a line would start at or below the clip's bottom. Returns
// false only when the font has no face.
bool GlDevice::do_draw_text(const Font& font, std::string_view text, const Rect& rect, std::uint32_t color)
{
    const auto* gl_font = dynamic_cast<const GlFont*>(&font);
    if (!gl_font || !gl_font->ttf)
        return false;
    const int clip_left = std::max(rect.left, 0), clip_top = std::max(rect.top, 0);
    const int clip_right = std::min(rect.right, back_buffer_width());
    const int clip_bottom = std::min(rect.bottom, back_buffer_height());
    if (clip_left >= clip_right || clip_top >= clip_bottom || text.empty())
        return true;
    const int skip = TTF_FontLineSkip(gl_font->ttf);
    int y = rect.top;
    std::size_t start = 0;
    // `start <= size` gives text that ends in '\n' a last empty line, which only advances.
    while (start <= text.size() && y < clip_bottom) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (const TextEntry* entry = text_entry(font, line)) {
            // The line's quad cut to the clip rectangle, its atlas corner with it.
            const float x0 = static_cast<float>(rect.left), y0 = static_cast<float>(y);
            const float x1 = x0 + static_cast<float>(entry->width), y1 = y0 + static_cast<float>(entry->height);
            TextQuad q;
            q.x0 = std::max(x0, static_cast<float>(clip_left));
            q.y0 = std::max(y0, static_cast<float>(clip_top));
            q.x1 = std::min(x1, static_cast<float>(clip_right));
            q.y1 = std::min(y1, static_cast<float>(clip_bottom));
            if (q.x0 < q.x1 && q.y0 < q.y1) {
                const float side = static_cast<float>(kTextAtlasSide);
                // The texture coordinates move by as much as the quad was cut. With rect.left =
                // -10, an entry at atlas x 100 and a clip at 0: q.x0 = 0 and u0 = (100 + 10) /
                // side.
                q.u0 = (static_cast<float>(entry->x) + (q.x0 - x0)) / side;
                q.u1 = (static_cast<float>(entry->x) + (q.x1 - x0)) / side;
                q.v0 = (static_cast<float>(entry->y) + (q.y0 - y0)) / side;
                q.v1 = (static_cast<float>(entry->y) + (q.y1 - y0)) / side;
                q.color = color;
                pending_text_.push_back(q);
            }
        }
        y += skip;
        start = end + 1;
    }
    return true;
}

// Draws every queued line from the atlas in back-buffer coordinates (origin top-left) over the
// whole drawing, with depth, lighting, culling, the alpha test and the scissor off, and with plain
// alpha blending. Unit 1 is switched off, and unit 0 modulates the white glyphs by each quad's
// colour.
void GlDevice::flush_text()
{
    if (pending_text_.empty())
        return;
    drawn_since_clear_ = true;
    range_lights_.unbind();
    set_sprites(false);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, back_buffer_width(), back_buffer_height(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, draw_width_, draw_height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, text_atlas_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Every line waiting, in the order given, as one draw from the one texture.
    glBegin(GL_QUADS);
    for (const TextQuad& q : pending_text_) {
        const ColorValue c = color_from_argb(q.color);
        glColor4f(c.r, c.g, c.b, c.a);
        glTexCoord2f(q.u0, q.v0); glVertex2f(q.x0, q.y0);
        glTexCoord2f(q.u1, q.v0); glVertex2f(q.x1, q.y0);
        glTexCoord2f(q.u1, q.v1); glVertex2f(q.x1, q.y1);
        glTexCoord2f(q.u0, q.v1); glVertex2f(q.x0, q.y1);
    }
    glEnd();
    pending_text_.clear();
    // The device's own state is set again, whole, by the next draw.
    dirty_ = kDirtyAll;
    // -1 matches no mode, so the next `apply_state` reloads the projection this overwrote.
    applied_mode_ = -1;
}

// --- the static layer ---

void GlDevice::changed_triangles(const StaticDraw& now, const StaticDraw& kept, std::vector<std::uint32_t>& out)
{
    // Puts in `out` the index triples of each triangle where any of its vertices has lit values
    // (`kLitValues` floats each) that differ between the two draws. Equal colour arrays, including
    // two empty ones for unlit draws, give no triangles at once. A vertex past either array counts
    // as changed, and non-indexed triangle t uses vertices 3t, 3t+1 and 3t+2, so triangle 2 gives
    // 6, 7 and 8.
    out.clear();
    const std::vector<float>& a = now.colours;
    const std::vector<float>& b = kept.colours;
    if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0)
        return;
    const auto changed = [&](std::uint32_t v) {
        const std::size_t at = static_cast<std::size_t>(v) * kLitValues;
        return at + kLitValues > a.size() || at + kLitValues > b.size() ||
               std::memcmp(a.data() + at, b.data() + at, kLitValues * sizeof(float)) != 0;
    };
    for (std::uint32_t t = 0; t < now.call.primitive_count; ++t) {
        std::uint32_t v[3];
        for (std::uint32_t k = 0; k < 3; ++k)
            v[k] = now.call.indices ? now.call.indices[3 * t + k] : 3 * t + k;
        if (changed(v[0]) || changed(v[1]) || changed(v[2]))
            out.insert(out.end(), v, v + 3);
    }
}

// Starts recording only when the layer is in use, after replaying any recording left open.
void GlDevice::begin_static_layer()
{
    if (!static_layer_)
        return;
    abandon_static();
    // Text still waiting is drawn now: it came before the layer.
    flush_text();
    static_recording_ = true;
    static_count_ = 0;
    // Kept pixels can stand in for the layer only over the frame's clear.
    static_start_ok_ = last_clear_full_ && !drawn_since_clear_;
}

// Copies the draw and the whole device state into the next slot. Slots are reused from frame to
// frame, and the vector only grows. Vertices and indices are copied and the call is pointed at the
// copies, so the caller's buffers may change before the layer ends. Texture versions are taken now
// so later uploads show as differences.
void GlDevice::capture_static(const DrawCall& call)
{
    if (static_count_ == static_now_.size())
        static_now_.emplace_back();
    StaticDraw& d = static_now_[static_count_++];
    d.call = call;
    d.state = state_;
    d.vertices.assign(call.vertices, call.vertices + static_cast<std::size_t>(call.vertex_count) * call.layout.stride);
    if (call.indices)
        d.indices.assign(call.indices, call.indices + call.index_count);
    else
        d.indices.clear();
    d.call.vertices = d.vertices.data();
    d.call.indices = call.indices ? d.indices.data() : nullptr;
    for (std::size_t k = 0; k < d.texture_versions.size(); ++k)
        d.texture_versions[k] = state_.textures[k] ? state_.textures[k]->version() : 0;
    d.lit = render_state(RenderState::Lighting) && !call.layout.pretransformed;
    // As in `apply_state`, source-alpha blending over alpha 1 does not count as blending.
    const bool plain_blend = render_state(RenderState::SrcBlend) == blend::kSrcAlpha &&
                             render_state(RenderState::DestBlend) == blend::kInvSrcAlpha && alpha_is_one(call);
    d.blends = render_state(RenderState::AlphaBlendEnable) && !plain_blend;
}

// Draws a recorded call under its own state and then puts the live state back. Both times
// everything is marked dirty and `applied_mode_` is reset, because the OpenGL state in between
// belongs to the other one.
void GlDevice::run_static(const StaticDraw& draw, const std::vector<std::uint32_t>* indices)
{
    DeviceState live = std::move(state_);
    state_ = draw.state;
    DrawCall call = draw.call;
    // A subset of triangles is drawn through the given indices, and the primitive count follows as
    // the index count divided by 3.
    if (indices) {
        // The kept depths are these triangles' own: let equal ones through.
        state_.render[static_cast<std::size_t>(RenderState::ZFunc)] = compare::kLessEqual;
        call.indices = indices->data();
        call.index_count = static_cast<std::uint32_t>(indices->size());
        call.primitive_count = call.index_count / 3;
    }
    dirty_ = kDirtyAll;
    applied_mode_ = -1;
    draw_now(call);
    state_ = std::move(live);
    dirty_ = kDirtyAll;
    applied_mode_ = -1;
}

// A recorded draw can be kept only when it is a non-pretransformed triangle list with no blending,
// depth testing and writing under Less or LessEqual, solid fill, and a viewport over the whole
// back buffer. `end_static_layer` needs every draw of the layer to pass.
bool GlDevice::static_keepable(const StaticDraw& draw)
{
    const DeviceState& s = draw.state;
    const auto rs = [&s](RenderState r) { return s.render[static_cast<std::size_t>(r)]; };
    const std::uint32_t zfunc = rs(RenderState::ZFunc);
    const Viewport& v = s.viewport;
    return draw.call.type == PrimitiveType::TriangleList && !draw.call.layout.pretransformed && !draw.blends &&
           rs(RenderState::ZEnable) != 0 && rs(RenderState::ZWriteEnable) != 0 &&
           (zfunc == compare::kLess || zfunc == compare::kLessEqual) && rs(RenderState::FillMode) == fill_mode::kSolid &&
           v.x == 0 && v.y == 0 && v.width >= static_cast<std::uint32_t>(back_buffer_width()) &&
           v.height >= static_cast<std::uint32_t>(back_buffer_height());
}

bool GlDevice::same_static_draw(const StaticDraw& now, const StaticDraw& kept) const
{
    const DrawCall& a = now.call;
    const DrawCall& b = kept.call;
    // Counts, the copied vertex and index bytes, whether indices are used, and texture versions
    // must match before the state is compared.
    if (a.type != b.type || a.primitive_count != b.primitive_count || a.format != b.format ||
        a.vertex_count != b.vertex_count || a.index_count != b.index_count || (a.indices == nullptr) != (b.indices == nullptr) ||
        now.vertices != kept.vertices || now.indices != kept.indices || now.texture_versions != kept.texture_versions)
        return false;
    const DeviceState& x = now.state;
    const DeviceState& y = kept.state;
    // Matrices are compared by their bytes.
    const auto same_matrix = [](const Matrix& m, const Matrix& n) { return std::memcmp(&m, &n, sizeof m) == 0; };
    const Viewport& u = x.viewport;
    const Viewport& w = y.viewport;
    const Rect& r = x.scissor_rect;
    const Rect& q = y.scissor_rect;
    // Textures are compared as pointers, so a different texture object with equal contents counts
    // as different.
    return x.render == y.render && x.stage == y.stage && x.textures == y.textures && same_matrix(x.world, y.world) &&
           same_matrix(x.view, y.view) && same_matrix(x.projection, y.projection) && u.x == w.x && u.y == w.y &&
           u.width == w.width && u.height == w.height && u.min_z == w.min_z && u.max_z == w.max_z &&
           x.scissor == y.scissor && (!x.scissor || (r.left == q.left && r.top == q.top && r.right == q.right &&
                                                     r.bottom == q.bottom)) &&
           x.material == y.material && x.vertex_format == y.vertex_format && same_lights_but_placement(x, y);
}

// With `keep` set, copies the drawing's colour and depth into the kept renderbuffers, allocating
// them or resizing them to the drawing's size first. Without it, copies the kept ones back into
// the drawing, and fails if they are missing or sized otherwise.
bool GlDevice::copy_static(bool keep)
{
    if (!kept_colour_ || kept_width_ != draw_width_ || kept_height_ != draw_height_) {
        if (!keep)
            return false;
        if (!kept_colour_) {
            glGenRenderbuffers(1, &kept_colour_);
            glGenRenderbuffers(1, &kept_depth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, kept_colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, draw_width_, draw_height_);
        glBindRenderbuffer(GL_RENDERBUFFER, kept_depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, draw_width_, draw_height_);
        kept_width_ = draw_width_;
        kept_height_ = draw_height_;
    }
    // Errors already pending are drained, so the result reflects only these copies.
    while (glGetError() != GL_NO_ERROR) {
    }
    const unsigned from[2] = {keep ? color_buffer_ : kept_colour_, keep ? depth_buffer_ : kept_depth_};
    const unsigned to[2] = {keep ? kept_colour_ : color_buffer_, keep ? kept_depth_ : depth_buffer_};
    for (int i = 0; i < 2; ++i)
        glCopyImageSubData(from[i], GL_RENDERBUFFER, 0, 0, 0, 0, to[i], GL_RENDERBUFFER, 0, 0, 0, 0, draw_width_,
                           draw_height_, 1);
    return glGetError() == GL_NO_ERROR;
}

// Something needs the target before the layer ended. The recorded draws are drawn now, in order,
// and the kept pixels no longer describe a finished layer.
void GlDevice::abandon_static()
{
    if (!static_recording_)
        return;
    static_recording_ = false;
    for (std::size_t i = 0; i < static_count_; ++i)
        run_static(static_now_[i], nullptr);
    static_kept_valid_ = false;
}

// Decides how to draw the recorded layer. Without a usable start, with a failed range program or
// with a draw that cannot be kept, every draw is simply drawn. When the layer matches the kept
// one, the kept pixels are restored and only triangles whose lit colours changed are drawn again.
// Otherwise everything is drawn and then kept for the next frame.
void GlDevice::end_static_layer()
{
    if (!static_recording_)
        return;
    static_recording_ = false;
    const std::size_t n = static_count_;
    static_report_ = {};
    for (std::size_t i = 0; i < n; ++i)
        static_report_.triangles += static_now_[i].call.primitive_count;
    // The frame must have begun on a full clear with nothing drawn since, so the kept pixels stand
    // for exactly what the layer draws over that clear.
    bool keepable = static_start_ok_ && !range_lights_.failed();
    for (std::size_t i = 0; i < n && keepable; ++i)
        keepable = static_keepable(static_now_[i]);
    if (!keepable) {
        for (std::size_t i = 0; i < n; ++i)
            run_static(static_now_[i], nullptr);
        static_kept_valid_ = false;
        static_report_.triangles_drawn = static_report_.triangles;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        StaticDraw& d = static_now_[i];
        if (d.lit)
            light_vertices(d.call, d.state, d.colours);
        else
            d.colours.clear();
    }
    // A match also needs the same number of draws, the same drawing size, and the same clear
    // colour and depth as the kept frame.
    bool same = static_kept_valid_ && static_kept_.size() == n && kept_width_ == draw_width_ &&
                kept_height_ == draw_height_ && kept_clear_color_ == clear_color_ && kept_clear_z_ == clear_z_;
    for (std::size_t i = 0; i < n && same; ++i)
        same = same_static_draw(static_now_[i], static_kept_[i]);
    if (same && copy_static(false)) {
        static_report_.restored = true;
        bool drawn = false;
        for (std::size_t i = 0; i < n; ++i) {
            StaticDraw& now = static_now_[i];
            StaticDraw& kept = static_kept_[i];
            changed_triangles(now, kept, changed_);
            if (!changed_.empty()) {
                // Triangle lists without indices get them for this draw.
                run_static(now, &changed_);
                static_report_.triangles_drawn += changed_.size() / 3;
                drawn = true;
            }
            // The kept draw takes this frame's colours, so the next comparison is against what the
            // buffers now show.
            std::swap(kept.colours, now.colours);
        }
        // Redrawn triangles change the buffers, so they are kept again. A failed copy drops them.
        if (drawn && !copy_static(true))
            static_kept_valid_ = false;
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        run_static(static_now_[i], nullptr);
    static_report_.triangles_drawn = static_report_.triangles;
    // Trimmed to the recorded count, so next frame's size check compares against this layer.
    static_now_.resize(n);
    // The old kept slots come back as `static_now_`, where later recordings reuse them.
    std::swap(static_now_, static_kept_);
    static_kept_valid_ = copy_static(true);
    kept_clear_color_ = clear_color_;
    kept_clear_z_ = clear_z_;
}

} // namespace blix
