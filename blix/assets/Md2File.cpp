/*
 * Parses MD2 bytes into a model after checking every header count and offset against the file, and
 * expands one keyframe at a time into a triangle list. load_md2 reads the file and hands the bytes
 * to read_md2, which runs parse_md2 through without_abort under the file's label; every error
 * message starts with that label. The parsed model keeps the raw 4-byte vertices of all frames,
 * and expand_md2_frame decodes them per corner with the frame's scale and translation.
 */
#include "Md2File.h"

#include <bit>
#include <cstring>

#include "ByteCursor.h"

namespace blix::assets {

namespace {

ReadResult<Md2Model> parse_md2(std::span<const std::uint8_t> bytes, const std::string& label) {
    using R = ReadResult<Md2Model>;
    auto fail = [&](const std::string& what) { return R::fail(label + ": " + what); };
    ByteCursor cur(bytes);
    // 68 bytes is the 4-byte identifier plus 16 int32 fields.
    if (bytes.size() < 68) return fail("header: file shorter than the 68-byte header");
    if (bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != 'P' || bytes[3] != '2')
        return fail("header: identifier is not IDP2");
    cur.skip(4);
    Md2Model model;
    Md2Header& h = model.header;
    h.version = cur.i32();
    if (h.version != 8) return fail("header: version " + std::to_string(h.version) + " is not 8");
    h.skin_width = cur.i32();
    h.skin_height = cur.i32();
    h.frame_size = cur.i32();
    h.num_skins = cur.i32();
    h.num_vertices = cur.i32();
    h.num_st = cur.i32();
    h.num_triangles = cur.i32();
    h.num_glcmds = cur.i32();
    h.num_frames = cur.i32();
    h.ofs_skins = cur.i32();
    h.ofs_st = cur.i32();
    h.ofs_triangles = cur.i32();
    h.ofs_frames = cur.i32();
    h.ofs_glcmds = cur.i32();
    h.ofs_end = cur.i32();

    struct Field { const char* name; std::int32_t value; };
    // Negative values are refused before any of them is widened to unsigned in fits or passed to
    // seek, where they would turn into huge offsets.
    for (Field f : {Field{"skin count", h.num_skins}, {"vertex count", h.num_vertices}, {"texture coordinate count", h.num_st},
                    {"triangle count", h.num_triangles}, {"frame count", h.num_frames}, {"frame size", h.frame_size},
                    {"skin offset", h.ofs_skins}, {"texture coordinate offset", h.ofs_st},
                    {"triangle offset", h.ofs_triangles}, {"frame offset", h.ofs_frames}})
        if (f.value < 0) return fail(std::string("header: ") + f.name + " " + std::to_string(f.value) + " is negative");
    if (h.num_frames < 1) return fail("header: frame count is 0");
    if (h.num_vertices < 1) return fail("header: vertex count is 0");
    // The skin size matters only when there are texture coordinates, since each one is divided by
    // it below.
    if (h.num_st > 0 && (h.skin_width <= 0 || h.skin_height <= 0))
        return fail("header: skin size " + std::to_string(h.skin_width) + "x" + std::to_string(h.skin_height) + " is not positive");
    // A frame holds 40 bytes of scale, translation and name, then 4 bytes per vertex, so 100
    // vertices need a frame size of at least 440; 64-bit math keeps the product from overflowing.
    if (std::int64_t(h.frame_size) < 40 + 4 * std::int64_t(h.num_vertices))
        return fail("header: frame size " + std::to_string(h.frame_size) + " cannot hold " + std::to_string(h.num_vertices) + " vertices");
    const std::uint64_t size = bytes.size();
    auto fits = [&](std::int32_t offset, std::int32_t count, std::uint64_t each) {
        return std::uint64_t(offset) + std::uint64_t(count) * each <= size;
    };
    if (!fits(h.ofs_skins, h.num_skins, 64)) return fail("skins: section runs past the end of the file");
    if (!fits(h.ofs_st, h.num_st, 4)) return fail("texture coordinates: section runs past the end of the file");
    if (!fits(h.ofs_triangles, h.num_triangles, 12)) return fail("triangles: section runs past the end of the file");
    if (!fits(h.ofs_frames, h.num_frames, std::uint64_t(h.frame_size))) return fail("frames: section runs past the end of the file");
    // A model whose later expansion of every frame would need more than kMd2ExpandedLimit is
    // refused here, however small the file is.
    if (std::uint64_t(h.num_frames) * std::uint64_t(h.num_triangles) * 3 * sizeof(Vertex274) > kMd2ExpandedLimit)
        return fail("header: " + std::to_string(h.num_frames) + " frames of " + std::to_string(h.num_triangles) +
                    " triangles are too many to expand");

    // Skins and texture coordinates are read through the cursor, whose overruns are reported once
    // at the end by cur.failed().
    cur.seek(std::size_t(h.ofs_skins));
    model.skins.reserve(std::size_t(h.num_skins));
    for (std::int32_t i = 0; i < h.num_skins; ++i) model.skins.push_back(cur.fixed_text(64));

    cur.seek(std::size_t(h.ofs_st));
    model.uv.resize(std::size_t(h.num_st));
    for (auto& uv : model.uv) {
        std::int16_t s = cur.i16(), t = cur.i16();
        // Texture coordinates become fractions of the skin: s = 128 on a 256-wide skin gives 0.5.
        uv = {float(s) / float(h.skin_width), float(t) / float(h.skin_height)};
    }

    // The section check above keeps every 12-byte triangle inside the file.
    static_assert(std::endian::native == std::endian::little);
    model.triangles.resize(std::size_t(h.num_triangles));
    const std::uint8_t* tri = bytes.data() + h.ofs_triangles;
    for (std::size_t i = 0; i < model.triangles.size(); ++i, tri += 12) {
        Md2Triangle& t = model.triangles[i];
        // Each 12-byte triangle is three vertex indices followed by three texture coordinate
        // indices, copied byte for byte into uint16 values, which the static_assert limits to
        // little-endian hosts.
        std::memcpy(t.vertex.data(), tri, 6);
        std::memcpy(t.st.data(), tri + 6, 6);
        for (int c = 0; c < 3; ++c) {
            // Indices are unsigned, so only the upper bound needs a check; with no texture
            // coordinates, any triangle fails here.
            if (t.vertex[c] >= h.num_vertices)
                return fail("triangle " + std::to_string(i) + ": vertex index " + std::to_string(t.vertex[c]) +
                            " out of range (" + std::to_string(h.num_vertices) + " vertices)");
            if (t.st[c] >= h.num_st)
                return fail("triangle " + std::to_string(i) + ": texture coordinate index " + std::to_string(t.st[c]) +
                            " out of range (" + std::to_string(h.num_st) + " coordinates)");
        }
    }

    // The header checks above put every frame, at least 40 + 4 * vertices bytes
    // long, inside the file: the vertices are appended straight from the bytes.
    model.frames.resize(std::size_t(h.num_frames));
    const std::size_t per_frame = 4 * std::size_t(h.num_vertices);
    model.vertex_bytes.reserve(model.frames.size() * per_frame);
    const std::uint8_t* frame_bytes = bytes.data() + h.ofs_frames;
    // Frames advance by the header's frame size, so any bytes a frame has beyond its vertices are
    // skipped.
    for (std::size_t f = 0; f < model.frames.size(); ++f, frame_bytes += h.frame_size) {
        Md2Frame& frame = model.frames[f];
        ByteCursor head(frame_bytes, 40);
        for (float& s : frame.scale) s = head.f32();
        for (float& t : frame.translate) t = head.f32();
        frame.name = head.fixed_text(16);
        model.vertex_bytes.insert(model.vertex_bytes.end(), frame_bytes + 40, frame_bytes + 40 + per_frame);
    }
    if (cur.failed()) return fail("data runs past the end of the file");
    return R::ok(std::move(model));
}

} // namespace

ReadResult<Md2Model> read_md2(std::span<const std::uint8_t> bytes, const std::string& label) {
    return without_abort(label, [&] { return parse_md2(bytes, label); });
}

ReadResult<Md2Model> load_md2(const std::string& path) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return ReadResult<Md2Model>::fail(bytes.error());
    return read_md2(bytes.value(), file_label(path));
}

void expand_md2_frame(const Md2Model& model, std::size_t frame, std::span<const std::array<float, 3>> normals,
                      std::vector<Vertex274>& out) {
    // The output is sized before the frame check, so an out-of-range frame returns a list of the
    // right length whose corners are not written.
    out.resize(model.triangles.size() * 3);
    if (frame >= model.frames.size()) return;
    const Md2Frame& fr = model.frames[frame];
    const auto raw_vertices = model.frame_vertices(frame);
    std::size_t k = 0;
    for (const Md2Triangle& t : model.triangles) {
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t* raw = &raw_vertices[4 * std::size_t(t.vertex[c])];
            Vertex274& v = out[k++];
            v.x = raw[0] * fr.scale[0] + fr.translate[0];
            // The file's y becomes z: raw bytes (10, 20, 30) with scale 0.5 and translation 0 give
            // x 5, y 15, z 10.
            v.y = raw[2] * fr.scale[2] + fr.translate[2];
            v.z = raw[1] * fr.scale[1] + fr.translate[1];
            v.nx = v.ny = v.nz = 0;
            if (!normals.empty()) {
                // A normal index past the table uses its last entry: index 200 with 162 normals
                // reads entry 161.
                std::size_t n = raw[3] < normals.size() ? raw[3] : normals.size() - 1;
                v.nx = normals[n][0];
                v.ny = normals[n][1];
                v.nz = normals[n][2];
            }
            // Texture indices were checked at parse time, so these reads stay inside uv.
            v.u = model.uv[t.st[c]][0];
            v.v = model.uv[t.st[c]][1];
        }
    }
}

} // namespace blix::assets
