/*
 * Keeps one list of floor flames in a function-local static. Add_Blast_Flame feeds it, and a flame
 * already burning on the same cell for the same owner is restarted rather than added twice.
 * Update_Blast_Flames draws the list first, then ages each flame by Frame_Factor and drops those
 * at or past kFlameLife, so each pass draws a flame at its age before that pass. Drawing sets one
 * material per flame from Flame_Strength and puts back the cull mode it turned off.
 */
#include "BlastFlames.h"

#include <algorithm>
#include <string>

#include "EngineAssets.h"
#include "Globals.h"
#include "TextureManager.h"
#include "VertexFormats.h"

namespace blix {

namespace {

// Just above the floor and the light pools under the players (0.02).
constexpr float kFlameHeight = 0.03f;

std::vector<BlastFlame>& flames()
{
    static std::vector<BlastFlame> list;
    return list;
}

// Two triangles covering the cell, facing up.
void add_quad(std::vector<BatchVertex>& out, const Vector3& c)
{
    const float x0 = c.x - 0.5f, x1 = c.x + 0.5f, z0 = c.z - 0.5f, z1 = c.z + 0.5f, y = kFlameHeight;
    const BatchVertex corner[4] = {
        {x0, y, z1, 0, 1, 0, 0, 0, 0, 0},
        {x1, y, z1, 0, 1, 0, 1, 0, 1, 0},
        {x0, y, z0, 0, 1, 0, 0, 1, 0, 1},
        {x1, y, z0, 0, 1, 0, 1, 1, 1, 1},
    };
    // Indices 0,1,2 and 2,1,3 make two triangles that share the diagonal between corners 1 and 2.
    for (int i : {0, 1, 2, 2, 1, 3})
        out.push_back(corner[i]);
}

void draw(Device& d, const std::vector<BlastFlame>& list)
{
    Manazer_Textur& textures = Textures();
    static const char* const kPictures[2] = {"plamenC.dds", "plamenM.dds"};
    d.set_transform(TransformKind::World, matrix_identity());
    d.set_vertex_format(kBatchVertexFormat);
    // Culling is off while the quads draw, so their winding does not matter; the saved mode is
    // restored at the end.
    const std::uint32_t cull = d.render_state(RenderState::CullMode);
    d.set_render_state(RenderState::CullMode, cull_mode::kNone);
    std::vector<BatchVertex> quad;
    // Each flame fades on its own: one material and one draw per flame.
    for (const BlastFlame& f : list) {
        const float strength = Flame_Strength(f.age);
        if (strength <= 0)
            continue;
        Material m;
        m.diffuse = ColorValue{0, 0, 0, strength};
        m.ambient = ColorValue{0, 0, 0, 0};
        m.emissive = ColorValue{strength, strength, strength, 1};
        d.set_material(m);
        // owner is always 0 or 1, because Add_Blast_Flame maps it that way.
        const char* picture = kPictures[f.owner];
        textures.Nastav_texturu(textures.Nacitaj_texturu(Media_Paths.Maps + picture, picture));
        quad.clear();
        add_quad(quad, f.cell);
        d.draw_primitive_up(PrimitiveType::TriangleList, 2, quad.data(), sizeof(BatchVertex));
    }
    d.set_render_state(RenderState::CullMode, cull);
}

} // namespace

float Flame_Strength(float age)
{
    if (age >= kFlameLife)
        return 0;
    // For example, age 0 gives 2, clamped to 1, and age 12.5 gives 1. Age 18.75 gives 0.5, and the
    // strength falls toward 0 as age nears 25.
    return std::clamp(2.0f * (1.0f - age / kFlameLife), 0.0f, 1.0f);
}

void Add_Blast_Flame(const Vector3& cell, float owner)
{
    // Any owner other than exactly 1 counts as player 0.
    const int o = owner == 1.0f ? 1 : 0;
    for (BlastFlame& f : flames())
        if (f.cell.x == cell.x && f.cell.z == cell.z && f.owner == o) {
            f.age = 0;
            return;
        }
    flames().push_back({{cell.x, 0, cell.z}, o, 0});
}

void Clear_Blast_Flames() { flames().clear(); }

const std::vector<BlastFlame>& Blast_Flames() { return flames(); }

void Update_Blast_Flames()
{
    std::vector<BlastFlame>& list = flames();
    if (list.empty())
        return;
    // With no device the flames still age and burn out.
    if (The_Device)
        draw(*The_Device, list);
    for (BlastFlame& f : list)
        f.age += Frame_Factor;
    list.erase(std::remove_if(list.begin(), list.end(), [](const BlastFlame& f) { return f.age >= kFlameLife; }),
               list.end());
}

} // namespace blix
