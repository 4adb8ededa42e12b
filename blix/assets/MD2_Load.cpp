/*
 * Animates an MD2 character by blending two keyframes on each draw. load turns each file frame
 * into a list of triangle corners with smoothed normals. share_corners adds an index buffer when
 * repeated corners are byte-identical in every frame. render advances a blend factor by play time,
 * moves along the keyframe chain when that factor reaches 1, then blends, uploads and draws.
 * Attached weapon and armour models are rendered with this model's frame numbers and factor so
 * they move together. The play clock stands still while the game is paused.
 */
#include "MD2_Load.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <unordered_map>

#include "PlayKeys.h"
#include "QuarvikLibrary.h"

namespace blix {

namespace {

// Nanoseconds of play: the time a match stood paused does not count, so the
// characters hold their frame under the pause and go on from it after.
std::int64_t play_clock_now()
{
    // These statics are shared by every model: the total time spent paused, and when the current
    // pause began (-1 when not paused).
    static std::int64_t paused_total = 0;
    static std::int64_t paused_at = -1;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    // While paused, the clock returns the moment the pause began, less earlier pauses, so it reads
    // the same on every call.
    if (Game_Paused()) {
        if (paused_at < 0)
            paused_at = now;
        return paused_at - paused_total;
    }
    // The first call after a pause adds that pause's length to the total.
    if (paused_at >= 0) {
        paused_total += now - paused_at;
        paused_at = -1;
    }
    return now - paused_total;
}

MD2_Load::Clock steady_clock_counter()
{
    // A frequency of 10^9 ticks per second matches the nanosecond counter.
    return {[] { return play_clock_now(); }, [] { return std::int64_t(1000000000); }};
}

} // namespace

void Md2_Smooth_Normals(std::vector<MeshVertex>& corners, const std::vector<std::uint16_t>& corner_vertex,
                        std::size_t vertex_count)
{
    // Only whole triangles are used; for example, 10 corners round down to 9.
    const std::size_t n = std::min(corners.size(), corner_vertex.size()) / 3 * 3;
    std::vector<Vector3> sums(vertex_count);
    Vector3 centre{};
    // The centre is the mean of all corner positions.
    for (std::size_t i = 0; i < n; ++i)
        centre = centre + Vector3{corners[i].x, corners[i].y, corners[i].z};
    if (n)
        centre = centre * (1.0f / float(n));
    float outward = 0;
    for (std::size_t t = 0; t < n; t += 3) {
        const Vector3 a{corners[t].x, corners[t].y, corners[t].z};
        const Vector3 b{corners[t + 1].x, corners[t + 1].y, corners[t + 1].z};
        const Vector3 c{corners[t + 2].x, corners[t + 2].y, corners[t + 2].z};
        // The cross product is left unnormalized, so larger triangles weigh more in each vertex's
        // sum.
        const Vector3 face = vec3_cross(b - a, c - a);
        // This sums each face normal against the face's offset from the centre; a negative total
        // means the faces wind inward, and every normal is then flipped.
        outward += vec3_dot(face, (a + b + c) * (1.0f / 3.0f) - centre);
        for (std::size_t k = 0; k < 3; ++k)
            if (corner_vertex[t + k] < vertex_count)
                sums[corner_vertex[t + k]] = sums[corner_vertex[t + k]] + face;
    }
    const float sign = outward < 0 ? -1.0f : 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t v = corner_vertex[i];
        const Vector3 nrm = v < vertex_count ? vec3_normalize(sums[v] * sign) : Vector3{};
        corners[i].nx = nrm.x;
        corners[i].ny = nrm.y;
        corners[i].nz = nrm.z;
    }
}

MD2_Load::MD2_Load(Device& device, Manazer_Textur& textures)
    : device_(device), textures_(textures), clock_(steady_clock_counter())
{
}

std::int32_t MD2_Load::clamp_frame(std::int32_t id) const
{
    if (id < 0)
        return 0;
    // A model with no frames has last_frame_ -1, and every frame id then clamps to 0.
    return id > last_frame_ ? std::max(last_frame_, 0) : id;
}

bool MD2_Load::LoadMD2(const std::string& ModelPath)
{
    error_.clear();
    try {
        return load(ModelPath);
    } catch (const std::bad_alloc&) {
        Loaded = false;
        error_ = assets::printable(assets::file_label(ModelPath)) + ": not enough memory to load the model";
        return false;
    }
}

bool MD2_Load::load(const std::string& ModelPath)
{
    auto read = assets::load_md2(ModelPath);
    if (!read) {
        error_ = read.error();
        return false;
    }
    const assets::Md2Model& model = read.value();
    std::vector<std::uint16_t> corner_vertex;
    corner_vertex.reserve(model.triangles.size() * 3);
    for (const assets::Md2Triangle& t : model.triangles)
        corner_vertex.insert(corner_vertex.end(), t.vertex.begin(), t.vertex.end());
    std::vector<Frame> frames(model.frames.size());
    std::vector<assets::Vertex274> expanded;
    for (std::size_t f = 0; f < model.frames.size(); ++f) {
        const assets::Md2Frame& source = model.frames[f];
        Frame& frame = frames[f];
        frame.name = source.name.substr(0, 16);
        // The y and z components are swapped from the file's order.
        frame.scale = {source.scale[0], source.scale[2], source.scale[1]};
        frame.translation = {source.translate[0], source.translate[2], source.translate[1]};
        assets::expand_md2_frame(model, f, {}, expanded);
        frame.vertices.resize(expanded.size());
        static_assert(sizeof(MeshVertex) == sizeof(assets::Vertex274));
        // The static_assert checks only that the sizes agree; the expanded vertices are copied
        // byte for byte.
        std::memcpy(frame.vertices.data(), expanded.data(), expanded.size() * sizeof(MeshVertex));
        Md2_Smooth_Normals(frame.vertices, corner_vertex, std::size_t(model.header.num_vertices));
    }
    frames_ = std::move(frames);
    triangles_ = model.triangles.size();
    last_frame_ = std::int32_t(frames_.size()) - 1;
    // The first keyframes; a model with fewer than four frames repeats its last.
    from_ = clamp_frame(0);
    to_ = clamp_frame(1);
    to2_ = clamp_frame(2);
    to3_ = clamp_frame(3);
    blended_.assign(triangles_ * 3, MeshVertex{});
    // Loaded stays false until a buffer exists and the first blend is uploaded, so a failed load
    // leaves the model undrawn.
    Loaded = false;
    // Each triangle takes 96 bytes: three corners of 32 bytes, which is the stride set when
    // drawing.
    buffer_ = device_.create_vertex_buffer(triangles_ * 96, kMeshVertexFormat);
    if (!buffer_) {
        error_ = assets::printable(assets::file_label(ModelPath)) + ": the device cannot hold the vertex buffer";
        return false;
    }
    share_corners(model);
    blend_and_upload();
    Loaded = true;
    return true;
}

void MD2_Load::share_corners(const assets::Md2Model& model)
{
    corner_indices_.reset();
    const std::size_t corners = triangles_ * 3;
    std::vector<std::uint32_t> first(corners);
    std::unordered_map<std::uint32_t, std::uint32_t> seen;
    for (std::size_t t = 0; t < model.triangles.size(); ++t)
        for (std::size_t k = 0; k < 3; ++k) {
            // The vertex index goes in the high 16 bits and the texture-coordinate index below it.
            // The first corner with a given key becomes the one that later corners with the same
            // key point to.
            const std::uint32_t key = std::uint32_t(model.triangles[t].vertex[k]) << 16 | model.triangles[t].st[k];
            first[t * 3 + k] = seen.try_emplace(key, std::uint32_t(t * 3 + k)).first->second;
        }
    // When every key is distinct there is nothing to share, and the plain list is drawn.
    if (seen.size() == corners)
        return;
    // Twins are the same bytes in every keyframe, or the plain list is drawn.
    for (const Frame& f : frames_)
        for (std::size_t i = 0; i < corners; ++i)
            if (first[i] != i && std::memcmp(&f.vertices[i], &f.vertices[first[i]], sizeof(MeshVertex)) != 0)
                return;
    // The index buffer points into the full corner buffer, which is still uploaded whole. It is
    // kept only if the write succeeds.
    auto indices = device_.create_index_buffer(corners, IndexFormat::Bits32);
    if (indices && indices->write32(0, first.data(), corners))
        corner_indices_ = std::move(indices);
}

void MD2_Load::NastavMD2Texturu(const std::string& IDMeno_Textury)
{
    texture_id_ = textures_.Hladaj_texturu(IDMeno_Textury);
}

std::string MD2_Load::Citaj_GetFrameName(std::int32_t n) const
{
    // Frame numbers out of range give an empty name here, and a zero vector in the two getters
    // below.
    return n >= 0 && n <= last_frame_ ? frames_[std::size_t(n)].name : std::string();
}

Vector3 MD2_Load::Citaj_GetFrameScaling(std::int32_t n) const
{
    return n >= 0 && n <= last_frame_ ? frames_[std::size_t(n)].scale : Vector3{};
}

Vector3 MD2_Load::Citaj_GetFrameTranslation(std::int32_t n) const
{
    return n >= 0 && n <= last_frame_ ? frames_[std::size_t(n)].translation : Vector3{};
}

const std::vector<MeshVertex>& MD2_Load::keyframe(std::int32_t frame) const
{
    // An out-of-range frame gets a static empty list, so the returned reference is always valid.
    static const std::vector<MeshVertex> none;
    return frame >= 0 && frame <= last_frame_ ? frames_[std::size_t(frame)].vertices : none;
}

std::int64_t MD2_Load::now()
{
    // The frequency is read once and cached in Takt.
    if (Takt == 0)
        Takt = clock_.frequency ? clock_.frequency() : 0;
    Dauer = clock_.counter ? clock_.counter() : 0;
    if (Takt <= 0)
        return 0;
    // The result is in units of 0.1 ms. For example, 2.5*10^9 ticks at 10^9 per second give 25000.
    return std::int64_t(std::llround(static_cast<long double>(Dauer) * 10000.0L / static_cast<long double>(Takt)));
}

void MD2_Load::blend_and_upload()
{
    if (frames_.empty() || triangles_ == 0)
        return;
    // A factor of 0 gives the from frame and 1 gives the to frame.
    const auto& a = frames_[std::size_t(clamp_frame(from_))].vertices;
    const auto& b = frames_[std::size_t(clamp_frame(to_))].vertices;
    const int count = int(triangles_ * 3);
    const float factor = status_;
    // When the library function is present it also fills the box; otherwise all 8 floats of each
    // vertex (position, normal and texture coordinates) are mixed linearly, and the box is left as
    // it was.
    if (quarvik().AnimateLinearDLL) {
        quarvik().AnimateLinearDLL(&blended_[0].x, &a[0].x, &b[0].x, &count, &factor, &box_min_, &box_max_);
    } else {
        const float* pa = &a[0].x;
        const float* pb = &b[0].x;
        float* out = &blended_[0].x;
        for (std::size_t i = 0; i < std::size_t(count) * 8; ++i)
            out[i] = (1.0f - factor) * pa[i] + factor * pb[i];
    }
    buffer_->write(0, blended_.data(), triangles_ * 96);
    frame_name_ = frames_[std::size_t(clamp_frame(from_))].name;
}

void MD2_Load::step_frames()
{
    if (to_ <= last_frame_)
        from_ = to_;
    to_ = to2_;
    to2_ = to3_;
    // A frame matches when its name begins with FramePrefix; an empty prefix matches every frame.
    const auto matches = [&](std::int32_t f) {
        const std::string& name = frames_[std::size_t(f)].name;
        return name.compare(0, FramePrefix.size(), FramePrefix) == 0 && name.size() >= FramePrefix.size();
    };
    // One full cycle at most: with no frame of that prefix the look-ahead stays.
    std::int32_t candidate = to3_;
    // The search starts at the frame after to3_ and wraps from the last frame back to 0, making at
    // most last_frame_ + 1 tries.
    for (std::int32_t tries = 0; tries <= last_frame_; ++tries) {
        candidate = candidate >= last_frame_ ? 0 : candidate + 1;
        if (matches(candidate)) {
            to3_ = candidate;
            break;
        }
    }
    status_ = 0;
    frame_name_ = frames_[std::size_t(clamp_frame(from_))].name;
}

bool MD2_Load::render(MD2_Load* WeaponModel, MD2_Load* BrnenieModel, float AnimationStatus, std::int32_t FrameIDFrom,
                      std::int32_t FrameIDTo, std::int32_t FrameIDTo2, std::int32_t FrameIDTo3, bool NoUpdate)
{
    if (!Loaded || !buffer_ || frames_.empty())
        return false;
    MD2_Load* attached[2] = {WeaponModel, BrnenieModel};
    // With NoUpdate, nothing advances: the attached models are redrawn the same way, and this
    // model draws the blend it uploaded last.
    if (NoUpdate) {
        for (MD2_Load* m : attached)
            if (m && m != this && m->Loaded)
                m->render(nullptr, nullptr, 0, 0, 0, 0, 0, true);
    } else {
        // Any nonzero argument sets the frames and factor from outside; when all are zero, the
        // model's own animation runs.
        if (AnimationStatus != 0 || FrameIDFrom != 0 || FrameIDTo != 0 || FrameIDTo2 != 0 || FrameIDTo3 != 0) {
            from_ = clamp_frame(FrameIDFrom);
            to_ = clamp_frame(FrameIDTo);
            to2_ = clamp_frame(FrameIDTo2);
            to3_ = clamp_frame(FrameIDTo3);
            status_ = AnimationStatus;
        } else if (status_ >= 1.0f) {
            step_frames();
        }
        for (MD2_Load* m : attached)
            if (m && m != this && m->Loaded)
                m->render(nullptr, nullptr, status_, from_, to_, to2_, to3_, false);
        const std::int64_t t = now();
        // Elapsed time in 0.1 ms units is turned into seconds and scaled by MD2AnimSpeed / 100. At
        // speed 100, 50 ms (500 units) adds 0.05.
        status_ += float(static_cast<double>(t - last_step_) * double(MD2AnimSpeed) / 100.0 / 10000.0);
        last_step_ = now();
        // The factor is capped at 1 so the blend never passes the to frame; the next render then
        // steps to the following keyframe.
        if (status_ > 1.0f)
            status_ = 1.0f;
        blend_and_upload();
    }
    device_.set_vertex_format(kMeshVertexFormat);
    textures_.Nastav_texturu(texture_id_);
    device_.set_stream_source(buffer_, 32);
    // The indexed draw reaches all triangles_ * 3 corners of the vertex buffer.
    if (corner_indices_) {
        device_.set_indices(corner_indices_, 0);
        device_.draw_indexed_primitive(PrimitiveType::TriangleList, 0, std::uint32_t(triangles_ * 3), 0,
                                       std::uint32_t(triangles_));
    } else {
        device_.draw_primitive(PrimitiveType::TriangleList, 0, std::uint32_t(triangles_));
    }
    return true;
}

} // namespace blix
