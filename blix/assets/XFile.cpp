/*
 * Parses DirectX X files, text or binary and optionally MSZIP-compressed, into an XFile of data
 * objects described by templates. parse_x_file checks the 16-byte header and inflates the body if
 * needed. It then hands an XTokenizer over the body to XParser, which reads template declarations
 * and objects in one pass, filling the XFile's templates, object storage and top-level list.
 * Built-in templates come from a text block parsed once into a static set, and they take
 * precedence over same-named declarations in the file. Member values are packed as raw bytes in
 * each object's data, with strings kept aside and referenced by index, and references to named
 * objects are resolved once the body ends.
 */
#include "XFile.h"

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "XDecompress.h"

namespace blix::assets {

namespace {

// Lowercases ASCII letters only; every other byte, including parts of UTF-8 sequences, passes
// through unchanged. Used to build the case-insensitive template index keys.
std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return r;
}

// Converts a parsed number to a DWORD as a 32-bit wrap would. -1.0 goes through int32 to
// 0xFFFFFFFF, values at or above 4294967295 saturate to 0xFFFFFFFF, and anything below -2147483648
// yields 0. Fractions truncate toward zero, so 2.9 gives 2.
std::uint32_t to_u32(double d) {
    if (!(d >= -2147483648.0)) return 0;  // also NaN
    if (d < 0) return static_cast<std::uint32_t>(static_cast<std::int32_t>(d));
    if (d >= 4294967295.0) return 0xffffffffu;
    return static_cast<std::uint32_t>(d);
}

// Narrows to float, mapping values beyond float's finite range to an infinity of the same sign
// instead of converting them directly. NaN fails both tests and falls through to the cast.
float to_f32(double d) {
    if (d > double(FLT_MAX)) return INFINITY;
    if (d < -double(FLT_MAX)) return -INFINITY;
    return static_cast<float>(d);
}

// Layouts of the templates DirectX registers by default, written out so files
// that declare none of them still read.
constexpr const char* kStandardTemplates = R"(
template Header { WORD major; WORD minor; DWORD flags; }
template Vector { FLOAT x; FLOAT y; FLOAT z; }
template Coords2d { FLOAT u; FLOAT v; }
template Matrix4x4 { array FLOAT matrix[16]; }
template ColorRGBA { FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha; }
template ColorRGB { FLOAT red; FLOAT green; FLOAT blue; }
template IndexedColor { DWORD index; ColorRGBA indexColor; }
template Boolean { DWORD truefalse; }
template Boolean2d { Boolean u; Boolean v; }
template MaterialWrap { Boolean u; Boolean v; }
template TextureFilename { STRING filename; }
template Material { ColorRGBA faceColor; FLOAT power; ColorRGB specularColor; ColorRGB emissiveColor; [...] }
template MeshFace { DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices]; }
template MeshFaceWraps { DWORD nFaceWrapValues; array Boolean2d faceWrapValues[nFaceWrapValues]; }
template MeshTextureCoords { DWORD nTextureCoords; array Coords2d textureCoords[nTextureCoords]; }
template MeshMaterialList { DWORD nMaterials; DWORD nFaceIndexes; array DWORD faceIndexes[nFaceIndexes]; [Material] }
template MeshNormals { DWORD nNormals; array Vector normals[nNormals]; DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals]; }
template MeshVertexColors { DWORD nVertexColors; array IndexedColor vertexColors[nVertexColors]; }
template Mesh { DWORD nVertices; array Vector vertices[nVertices]; DWORD nFaces; array MeshFace faces[nFaces]; [...] }
template FrameTransformMatrix { Matrix4x4 frameMatrix; }
template Frame { [...] }
template FloatKeys { DWORD nValues; array FLOAT values[nValues]; }
template TimedFloatKeys { DWORD time; FloatKeys tfkeys; }
template AnimationKey { DWORD keyType; DWORD nKeys; array TimedFloatKeys keys[nKeys]; }
template AnimationOptions { DWORD openclosed; DWORD positionquality; }
template Animation { [...] }
template AnimationSet { [Animation] }
template AnimTicksPerSecond { DWORD AnimTicksPerSecond; }
template XSkinMeshHeader { WORD nMaxSkinWeightsPerVertex; WORD nMaxSkinWeightsPerFace; WORD nBones; }
template VertexDuplicationIndices { DWORD nIndices; DWORD nOriginalVertices; array DWORD indices[nIndices]; }
template SkinWeights { STRING transformNodeName; DWORD nWeights; array DWORD vertexIndices[nWeights]; array FLOAT weights[nWeights]; Matrix4x4 matrixOffset; }
template FVFData { DWORD dwFVF; DWORD nDWords; array DWORD data[nDWords]; }
template VertexElement { DWORD Type; DWORD Method; DWORD Usage; DWORD UsageIndex; }
template DeclData { DWORD nElements; array VertexElement Elements[nElements]; DWORD nDWords; array DWORD data[nDWords]; }
template EffectInstance { STRING EffectFilename; [...] }
template EffectParamFloats { STRING ParamName; DWORD nFloats; array FLOAT Floats[nFloats]; }
template EffectParamString { STRING ParamName; STRING Value; }
template EffectParamDWord { STRING ParamName; DWORD Value; }
)";

// Nesting limit shared by objects in parse_object and by template members in read_members. It
// bounds the recursion of both and, through the object tree they build, the recursion of collect.
constexpr int kMaxDepth = 64;

} // namespace

// Reads tokens from one XTokenizer and builds into one XFile. Its state lives for one body: the
// name index, the pending references, the partly consumed binary number list and the two budgets.
// Both callers create a fresh parser for each parse.
class XParser {
public:
    // Budgets scale with the bytes left to parse. For a 1000-byte body, work_limit_ is
    // 16*1000+65536 = 81536 array elements and memory_limit_ is 8*1000+1048576 = 1056576 bytes.
    XParser(XTokenizer& tok, XFile* file) : tok_(tok), file_(file) {
        work_limit_ = 16 * std::uint64_t(tok.remaining()) + 65536;
        memory_limit_ = kMemoryPerByte * std::uint64_t(tok.remaining()) + kMemoryAllowance;
    }

    // Reads template declarations only (the built-in set).
    bool read_templates(std::vector<XTemplate>& out) {
        // Accepts only template declarations up to the end of input; anything else fails,
        // including a tokenizer error. This works with a null file because parse_template never
        // touches file_.
        for (;;) {
            XToken t = tok_.next();
            if (t.kind == XTok::End) return true;
            if (t.kind != XTok::Template) return fail("expected a template");
            XTemplate decl;
            if (!parse_template(decl)) return false;
            out.push_back(std::move(decl));
        }
    }

    // At top level, templates, stray separators, bare references and objects may come in any
    // order. Anything else stops the parse, keeping the first error.
    bool read_body() {
        for (;;) {
            XToken t = tok_.next();
            switch (t.kind) {
            case XTok::End:
                // References are resolved only after the whole body is read, so a reference may
                // name an object defined later in the file.
                resolve_pending();
                return true;
            case XTok::Error:
                return fail(tok_.error());
            case XTok::Template: {
                XTemplate decl;
                if (!parse_template(decl)) return false;
                // The declaration is charged before it is stored, so an oversized one fails before
                // it enters the file.
                if (!charge(template_cost(decl))) return false;
                file_->templates_.push_back(std::move(decl));
                // Registered after the push so the index points at the element inside
                // file_->templates_, not at the local decl that was moved from.
                register_template(file_->templates_.back());
                break;
            }
            case XTok::Comma:
            case XTok::Semicolon:
                break;
            case XTok::LBrace: {
                // A top-level reference has no parent to attach to, so it is checked for syntax
                // and dropped.
                XChild ignored;
                if (!parse_reference(ignored)) return false;
                break;
            }
            case XTok::Name: {
                XDataObject* obj = parse_object(t.text, 0);
                if (!obj) return false;
                // Only the pointer's slot in top_ is charged here; parse_object already charged
                // the object itself.
                if (!charge(sizeof(obj))) return false;
                file_->top_.push_back(obj);
                break;
            }
            default:
                return fail(std::string("unexpected ") + to_string(t.kind) + " at top level");
            }
        }
    }

    const std::string& error() const { return error_; }

private:
    // Keeps only the first failure: nested calls fail outward, and each would otherwise overwrite
    // the more specific message. A pending tokenizer error that differs replaces the given
    // message, and the tokenizer's position is prefixed. Always returns false, so callers can
    // write return fail(...).
    bool fail(std::string message) {
        if (error_.empty()) {
            if (!tok_.error().empty() && message != tok_.error()) message = tok_.error();
            error_ = tok_.where() + ": " + message;
        }
        return false;
    }

    // Skipping standard names keeps a file from redefining built-ins. Keys are lowercased so
    // lookups ignore case. emplace keeps the first declaration of a lowered name, so a later one
    // with that name is stored in the file but not used by lookup.
    void register_template(const XTemplate& t) {
        if (standard_x_template(t.name)) return;  // the built-in layout wins
        templates_.emplace(lower(t.name), &t);
    }

    // Standard templates are tried first, then file templates by lowered name.
    const XTemplate* lookup(std::string_view name) {
        if (const XTemplate* t = standard_x_template(name)) return t;
        auto it = templates_.find(lower(name));
        return it == templates_.end() ? nullptr : it->second;
    }

    // In text files a keyword or number token that carries text may also serve as a name, so
    // objects and members spelled like keywords still read. Binary files have a dedicated name
    // token, and only that counts there.
    bool name_token(const XToken& t) const {
        return t.kind == XTok::Name || (!tok_.binary() && !t.text.empty() &&
                                        (t.kind == XTok::Type || t.kind == XTok::Array || t.kind == XTok::Integer ||
                                         t.kind == XTok::Float || t.kind == XTok::Template));
    }

    // Reads "name { [guid] members and restrictions }" after the template keyword; the "{" must
    // follow the name directly.
    bool parse_template(XTemplate& decl) {
        XToken name = tok_.next();
        if (!name_token(name)) return fail("template without a name");
        decl.name = std::string(name.text);
        if (tok_.next().kind != XTok::LBrace) return fail("template '" + decl.name + "': expected '{'");
        if (tok_.peek().kind == XTok::Guid) tok_.next();
        for (;;) {
            XToken t = tok_.next();
            switch (t.kind) {
            case XTok::RBrace:
                // Links each size that names a member to the index of an earlier member with that
                // name, compared without case; when several earlier members match, the last one
                // wins. Sizes naming the member itself, a later member or no member stay
                // unresolved.
                for (std::size_t i = 0; i < decl.members.size(); ++i)
                    for (XDimension& d : decl.members[i].dimensions)
                        for (std::size_t j = 0; j < i && !d.member.empty(); ++j)
                            if (iequals(decl.members[j].name, d.member)) d.member_index = int(j);
                return true;
            case XTok::Semicolon:
            case XTok::Comma:
                break;
            // In a restriction, "[...]" opens the template to any child, names list the allowed
            // child types, and GUIDs and commas between them are skipped.
            case XTok::LBracket:
                for (;;) {
                    XToken r = tok_.next();
                    if (r.kind == XTok::RBracket) break;
                    if (r.kind == XTok::Dot) decl.open = true;
                    else if (r.kind == XTok::Name) decl.allowed.emplace_back(r.text);
                    else if (r.kind == XTok::Guid || r.kind == XTok::Comma) continue;
                    else return fail("template '" + decl.name + "': bad restriction");
                }
                break;
            case XTok::Array:
            case XTok::Type:
            case XTok::Name: {
                XMember m;
                XToken type = t;
                // The "array" keyword only introduces the type. The bracketed sizes that follow
                // decide whether a member is an array, so "array DWORD x;" without brackets reads
                // as a single DWORD.
                if (t.kind == XTok::Array) type = tok_.next();
                if (type.kind == XTok::Type) {
                    m.primitive = true;
                    m.prim = type.prim;
                } else if (type.kind == XTok::Name) {
                    m.primitive = false;
                    m.type_name = std::string(type.text);
                } else {
                    return fail("template '" + decl.name + "': member without a type");
                }
                XToken member = tok_.next();
                if (!name_token(member)) return fail("template '" + decl.name + "': member without a name");
                m.name = std::string(member.text);
                // Each "[n]" or "[member]" adds one dimension, so "FLOAT m[4][4]" gets two, and
                // read_members multiplies them.
                while (tok_.peek().kind == XTok::LBracket) {
                    tok_.next();
                    XToken d = tok_.next();
                    XDimension dim;
                    if (d.kind == XTok::Integer) dim.literal = d.integer;
                    else if (d.kind == XTok::Name) dim.member = std::string(d.text);
                    else return fail("template '" + decl.name + "': bad array size of '" + m.name + "'");
                    if (tok_.next().kind != XTok::RBracket) return fail("template '" + decl.name + "': expected ']'");
                    m.dimensions.push_back(std::move(dim));
                }
                decl.members.push_back(std::move(m));
                break;
            }
            default:
                return fail("template '" + decl.name + "': unexpected " + to_string(t.kind));
            }
        }
    }

    // Reads the inside of "{ name guid }" after its opening brace; when several names appear, the
    // last is kept. The target is looked up among objects named so far, and a miss leaves object
    // unset for resolve_pending to retry.
    bool parse_reference(XChild& child) {
        child.reference = true;
        for (;;) {
            XToken t = tok_.next();
            if (t.kind == XTok::RBrace) break;
            if (t.kind == XTok::Name) child.reference_name = std::string(t.text);
            else if (t.kind == XTok::Guid) continue;
            else return fail("bad reference");
        }
        auto it = named_.find(child.reference_name);
        if (it != named_.end()) child.object = it->second;
        return true;
    }

    // Skips the body of an object whose template is unknown by matching braces. Objects nested
    // inside it are therefore neither created nor added to the name index.
    bool skip_body() {
        int depth = 1;
        while (depth > 0) {
            XToken t = tok_.next();
            if (t.kind == XTok::LBrace) ++depth;
            else if (t.kind == XTok::RBrace) --depth;
            else if (t.kind == XTok::End) return fail("object not closed before the end of the file");
            else if (t.kind == XTok::Error) return fail(tok_.error());
        }
        return true;
    }

    // Called with the type name already read. The object name is optional, then "{" must follow.
    // Returns null after recording an error.
    XDataObject* parse_object(std::string_view type, int depth) {
        if (depth > kMaxDepth) { fail("objects nested too deep"); return nullptr; }
        XToken t = tok_.next();
        std::string_view name;
        if (name_token(t)) {
            name = t.text;
            t = tok_.next();
        }
        // Charged before allocating: the object and its owning pointer, the type string, the name
        // twice (stored and as the index key), and an index node when named.
        if (!charge(kObjectCost + heap_text(type) + 2 * heap_text(name) + (name.empty() ? 0 : kNameEntryCost))) return nullptr;
        // storage_ owns every object, so the raw pointers in top_, in children and in the name
        // index stay valid as it grows.
        file_->storage_.push_back(std::make_unique<XDataObject>());
        XDataObject* obj = file_->storage_.back().get();
        obj->type_ = std::string(type);
        obj->name_ = std::string(name);
        if (t.kind != XTok::LBrace) {
            fail("object '" + obj->type_ + "' " + (obj->name_.empty() ? "" : "'" + obj->name_ + "' ") + "without '{'");
            return nullptr;
        }
        // A later object with the same name replaces the earlier one in the index, so references
        // resolved afterwards point to the newest.
        if (!obj->name_.empty()) named_[obj->name_] = obj;
        if (tok_.peek().kind == XTok::Guid) tok_.next();
        const XTemplate* tmpl = lookup(type);
        // An unknown type keeps its data unread; the object is returned with known_ unset and no
        // children.
        if (!tmpl) {
            if (!skip_body()) return nullptr;
            return obj;
        }
        obj->known_ = true;
        // The template's own spelling replaces the spelling used in the file, so lookups by type
        // see one form.
        obj->type_ = tmpl->name;
        // Leftover values of a binary number list belong to what came before. Dropping them here
        // and again after reading keeps one object's members from consuming another's numbers, and
        // read_value's string check sees only this object's list.
        clear_list();
        if (!read_members(*tmpl, *obj, 0)) return nullptr;
        clear_list();
        // Data is charged after reading, by capacity, since the final sizes are known only then;
        // the strings vector and each long string count too.
        std::uint64_t data_cost = obj->data_.capacity() + obj->strings_.capacity() * sizeof(std::string);
        for (const std::string& text : obj->strings_) data_cost += heap_text(text);
        if (!charge(data_cost)) return nullptr;
        // Children follow all members: references and nested objects, with optional commas or
        // semicolons between them.
        for (;;) {
            XToken c = tok_.next();
            switch (c.kind) {
            case XTok::RBrace:
                return obj;
            case XTok::Comma:
            case XTok::Semicolon:
                break;
            case XTok::LBrace: {
                XChild child;
                if (!parse_reference(child)) return nullptr;
                if (!charge(sizeof(XChild) + heap_text(child.reference_name) + (child.object ? 0 : kPendingCost))) return nullptr;
                // Stores the child's index rather than a pointer, because later pushes into
                // children_ may reallocate the vector.
                if (!child.object) pending_.push_back({obj, obj->children_.size()});
                obj->children_.push_back(std::move(child));
                break;
            }
            case XTok::Name: {
                // Depth grows by one per nesting level, so parse_object fails once nesting passes
                // kMaxDepth.
                XDataObject* sub = parse_object(c.text, depth + 1);
                if (!sub) return nullptr;
                if (!charge(sizeof(XChild))) return nullptr;
                XChild child;
                child.object = sub;
                obj->children_.push_back(std::move(child));
                break;
            }
            case XTok::End:
                fail(obj->type_ + " '" + obj->name_ + "' not closed before the end of the file");
                return nullptr;
            case XTok::Error:
                fail(tok_.error());
                return nullptr;
            default:
                fail(std::string("unexpected ") + to_string(c.kind) + " in " + obj->type_ + " '" + obj->name_ + "'");
                return nullptr;
            }
        }
    }

    // Discards whatever remains of the current binary list.
    void clear_list() { list_left_ = 0; }

    // What the parsed form may cost is bounded by the body's size: many small
    // or empty objects would otherwise cost far more memory than the file has
    // bytes. The costs are estimates of the heap the parsed form takes.
    static constexpr std::uint64_t kMemoryPerByte = 8;
    // A flat allowance, so even a tiny body gets 1 MiB of room.
    static constexpr std::uint64_t kMemoryAllowance = 1u << 20;
    // Assumed bookkeeping overhead of one heap allocation.
    static constexpr std::uint64_t kHeapBlock = 16;
    // One object, its unique_ptr slot in storage_, and a heap block.
    static constexpr std::uint64_t kObjectCost = sizeof(XDataObject) + sizeof(std::unique_ptr<XDataObject>) + kHeapBlock;
    static constexpr std::uint64_t kNameEntryCost = 64;   // the name index's node
    static constexpr std::uint64_t kPendingCost = 16;     // a reference resolved at the end

    // Strings under 16 characters count as free, on the assumption that they fit std::string's
    // inline buffer. Longer ones cost their length, a terminator and a heap block, so a
    // 20-character name costs 37.
    static std::uint64_t heap_text(std::string_view text) { return text.size() < 16 ? 0 : text.size() + 1 + kHeapBlock; }

    // Estimates a declaration's heap use. The name counts twice because it is stored in the
    // template and again, lowered, as the index key.
    static std::uint64_t template_cost(const XTemplate& t) {
        std::uint64_t cost = sizeof(XTemplate) + kNameEntryCost + 2 * heap_text(t.name) + t.allowed.size() * sizeof(std::string);
        for (const std::string& a : t.allowed) cost += heap_text(a);
        for (const XMember& m : t.members) {
            cost += sizeof(XMember) + heap_text(m.name) + heap_text(m.type_name);
            for (const XDimension& d : m.dimensions) cost += sizeof(XDimension) + heap_text(d.member);
        }
        return cost;
    }

    // Costs accumulate over the whole parse and never shrink, so once the total passes
    // memory_limit_, this charge and every later one fail. For the 1056576-byte limit, the message
    // shows 1056576 >> 20 = 1 MiB.
    bool charge(std::uint64_t bytes) {
        memory_ += bytes;
        if (memory_ <= memory_limit_) return true;
        return fail("the objects would take more than " + std::to_string(memory_limit_ >> 20) + " MiB of memory (" +
                    std::to_string(kMemoryPerByte) + " times the file's size)");
    }

    // Yields the next numeric value both as a double and as a DWORD, and callers pick the form
    // their type needs. Values come first from any binary list in progress, then from
    // tok_.fast_number, then from ordinary tokens; commas and semicolons between them are skipped.
    bool next_number(double& real, std::uint32_t& integer) {
        for (;;) {
            if (list_left_ > 0) {
                --list_left_;
                if (list_float_) {
                    // list_elem_ selects 8-byte doubles or 4-byte floats in a float list; both are
                    // read with memcpy rather than through a cast pointer.
                    if (list_elem_ == 8) {
                        std::uint64_t bits = 0;
                        std::memcpy(&bits, list_, 8);
                        std::memcpy(&real, &bits, 8);
                    } else {
                        float f;
                        std::memcpy(&f, list_, 4);
                        real = f;
                    }
                    integer = to_u32(real);
                } else {
                    // Integer list elements are read as 4-byte DWORDs, and the double is their
                    // unsigned value.
                    std::memcpy(&integer, list_, 4);
                    real = double(integer);
                }
                list_ += list_elem_;
                return true;
            }
            bool integral = false;
            if (tok_.fast_number(real, integral)) {
                // Whole numbers convert directly, with negatives wrapping, so -3 becomes
                // 0xFFFFFFFD; other values go through to_u32.
                integer = integral ? (real < 0 ? 0u - std::uint32_t(-real) : std::uint32_t(real)) : to_u32(real);
                return true;
            }
            XToken t = tok_.next();
            switch (t.kind) {
            case XTok::Comma:
            case XTok::Semicolon:
                continue;
            case XTok::Integer:
                integer = t.integer;
                real = t.real;
                return true;
            case XTok::Float:
                real = t.real;
                integer = to_u32(t.real);
                return true;
            // A list token only arms the list, and the loop then takes its first element. An empty
            // list leaves list_left_ at 0, so reading moves on to the next token.
            case XTok::IntList:
            case XTok::FloatList:
                list_ = t.list;
                list_left_ = t.count;
                list_elem_ = t.element_size;
                list_float_ = t.kind == XTok::FloatList;
                continue;
            case XTok::Error:
                return fail(tok_.error());
            default:
                return fail(std::string("expected a number, found ") + to_string(t.kind));
            }
        }
    }

    // Skips separators and then requires a string token; anything else fails.
    bool next_string(std::string& out) {
        for (;;) {
            XToken t = tok_.next();
            if (t.kind == XTok::Comma || t.kind == XTok::Semicolon) continue;
            if (t.kind == XTok::String) {
                out.assign(t.text);
                return true;
            }
            if (t.kind == XTok::Error) return fail(tok_.error());
            return fail(std::string("expected a string, found ") + to_string(t.kind));
        }
    }

    template <class T>
    static void append(std::vector<std::uint8_t>& data, T value) {
        std::size_t at = data.size();
        data.resize(at + sizeof(T));
        std::memcpy(data.data() + at, &value, sizeof(T));
    }

    // Reads one value of the primitive and appends it to the object's data; a string stores a
    // 4-byte index into strings_ instead of its text. as_dword receives a number as a DWORD, so a
    // later member's array size can refer to it; strings leave it unchanged.
    bool read_value(XPrim prim, XDataObject& obj, std::uint32_t& as_dword) {
        if (prim == XPrim::String || prim == XPrim::Unicode || prim == XPrim::Cstring) {
            // A binary list that still holds numbers means the data does not match the template's
            // string member.
            if (list_left_ > 0) return fail("expected a string, found a number");
            std::string s;
            if (!next_string(s)) return false;
            append<std::uint32_t>(obj.data_, std::uint32_t(obj.strings_.size()));
            obj.strings_.push_back(std::move(s));
            return true;
        }
        double real = 0;
        std::uint32_t integer = 0;
        if (!next_number(real, integer)) return false;
        as_dword = integer;
        switch (prim) {
        case XPrim::Word:
        // Narrow types keep the low bits of the DWORD, so 70000 stored as a WORD becomes 4464.
        case XPrim::Sword: append<std::uint16_t>(obj.data_, std::uint16_t(integer)); break;
        case XPrim::Char:
        case XPrim::Uchar: append<std::uint8_t>(obj.data_, std::uint8_t(integer)); break;
        case XPrim::Float: append<float>(obj.data_, to_f32(real)); break;
        case XPrim::Double: append<double>(obj.data_, real); break;
        default: append<std::uint32_t>(obj.data_, integer); break;
        }
        return true;
    }

    // The number of bytes read_value appends for one value of the primitive; strings count 4 for
    // their index.
    static std::size_t prim_size(XPrim prim) {
        switch (prim) {
        case XPrim::Word: case XPrim::Sword: return 2;
        case XPrim::Char: case XPrim::Uchar: return 1;
        case XPrim::Double: return 8;
        default: return 4;
        }
    }
    static bool is_text(XPrim prim) { return prim == XPrim::String || prim == XPrim::Unicode || prim == XPrim::Cstring; }

    // A template made only of fixed numbers of one numeric type (Vector, Coords2d,
    // Matrix4x4, ColorRGBA...) reads as a plain run of that type.
    struct Flat { XPrim prim = XPrim::Void; std::uint32_t count = 0; };
    static constexpr std::uint64_t kFlatLimit = 65536;
    // Works out once per template, cached by address, whether it reads as one run. Every member
    // must have only literal sizes from 1 to 4096 and be numeric, directly or through a flat
    // sub-template. All members must share one primitive, with at most kFlatLimit values and under
    // eight levels. Matrix4x4 gives Float×16 and Boolean2d gives Dword×2. IndexedColor mixes DWORD
    // with FLOAT and MeshFace has a member-sized array, so both give count 0, meaning not flat.
    Flat flat(const XTemplate* t, int depth = 0) {
        auto it = flat_.find(t);
        if (it != flat_.end()) return it->second;
        Flat f;
        bool ok = depth < 8 && !t->members.empty();
        for (const XMember& m : t->members) {
            if (!ok) break;
            // Sizes are multiplied in 64 bits and held under the run limit at every step.
            std::uint64_t n = 1;
            for (const XDimension& d : m.dimensions) {
                if (!d.member.empty() || d.literal == 0 || d.literal > 4096) { ok = false; break; }
                n *= d.literal;
                if (n > kFlatLimit) { ok = false; break; }
            }
            if (!ok) break;
            Flat part;
            std::uint64_t part_count = 0;
            if (m.primitive) {
                part = {m.prim, 1};
                part_count = n;
            } else {
                const XTemplate* sub = lookup(m.type_name);
                // An unknown sub-template gives count 0, which makes the enclosing template not
                // flat as well.
                part = sub ? flat(sub, depth + 1) : Flat{};
                part_count = std::uint64_t(part.count) * n;
            }
            if (part_count == 0 || is_text(part.prim) || (f.count > 0 && part.prim != f.prim)) { ok = false; break; }
            if (std::uint64_t(f.count) + part_count > kFlatLimit) { ok = false; break; }
            f.prim = part.prim;
            f.count += std::uint32_t(part_count);
        }
        // A template that fails is cached as count 0 too, so it is not examined again.
        if (!ok) f = Flat{};
        flat_.emplace(t, f);
        return f;
    }

    // Writes one value into space that read_run has already sized, narrowing the same way
    // read_value does.
    static void store(XPrim prim, std::uint8_t* out, double real, std::uint32_t integer) {
        switch (prim) {
        case XPrim::Word:
        case XPrim::Sword: { std::uint16_t v = std::uint16_t(integer); std::memcpy(out, &v, 2); break; }
        case XPrim::Char:
        case XPrim::Uchar: *out = std::uint8_t(integer); break;
        case XPrim::Float: { float v = to_f32(real); std::memcpy(out, &v, 4); break; }
        case XPrim::Double: std::memcpy(out, &real, 8); break;
        default: std::memcpy(out, &integer, 4); break;
        }
    }

    // `count` values of one primitive type, appended in one piece.
    bool read_run(XPrim prim, std::uint64_t count, XDataObject& obj, const XTemplate& tmpl, const XMember& m) {
        // Each string adds an entry to strings_, so strings are read one at a time rather than as
        // a block.
        if (is_text(prim)) {
            std::uint32_t ignored;
            for (std::uint64_t i = 0; i < count; ++i)
                if (!read_value(prim, obj, ignored)) return fail(tmpl.name + " '" + obj.name_ + "': bad " + m.name);
            return true;
        }
        // Each value takes at least one byte of the file or one slot of the current list.
        if (count > std::uint64_t(tok_.remaining()) + list_left_)
            return fail(tmpl.name + " '" + obj.name_ + "': " + m.name + " count " + std::to_string(count) + " is larger than the file");
        const std::size_t size = prim_size(prim);
        const std::size_t at = obj.data_.size();
        // The data is resized once for the whole run and then filled in place.
        obj.data_.resize(at + std::size_t(count) * size);
        std::uint8_t* out = obj.data_.data() + at;
        const bool raw_ints = (prim == XPrim::Dword || prim == XPrim::Sdword);
        std::uint64_t i = 0;
        while (i < count) {
            // Fast path: when the current binary list holds 4-byte elements of the target's kind
            // (floats into FLOAT, integers into DWORD or SDWORD), as many as are available are
            // copied at once. Eight vertices arriving as a 24-float list take one copy. Other
            // pairings, such as integers into FLOAT or 8-byte floats, go value by value.
            if (list_left_ > 0 && size == 4 &&
                ((prim == XPrim::Float && list_float_ && list_elem_ == 4) || (raw_ints && !list_float_))) {
                std::uint64_t k = std::min<std::uint64_t>(list_left_, count - i);
                std::memcpy(out + i * 4, list_, std::size_t(k) * 4);
                list_ += k * 4;
                list_left_ -= std::uint32_t(k);
                i += k;
                continue;
            }
            double real = 0;
            std::uint32_t integer = 0;
            if (!next_number(real, integer)) return fail(tmpl.name + " '" + obj.name_ + "': bad " + m.name);
            store(prim, out + i * size, real, integer);
            ++i;
        }
        return true;
    }

    // A record of a DWORD count and that many DWORDs (MeshFace and its kin).
    static bool counted_dwords(const XTemplate& t) {
        // True for records shaped like MeshFace: a scalar DWORD followed by a DWORD or SDWORD
        // array whose only size is that first member.
        if (t.members.size() != 2) return false;
        const XMember& n = t.members[0];
        const XMember& v = t.members[1];
        return n.primitive && n.prim == XPrim::Dword && n.dimensions.empty() && v.primitive &&
               (v.prim == XPrim::Dword || v.prim == XPrim::Sdword) && v.dimensions.size() == 1 &&
               v.dimensions[0].member_index == 0;
    }

    // Copies one such record straight out of the current binary integer list when
    // the whole record is there and within the work limit; otherwise takes nothing
    // and the record is read member by member (which reports any fault).
    bool take_counted_dwords(XDataObject& obj) {
        // Only 4-byte integer lists qualify. A list beginning 3, 10, 11, 12 copies those 16 bytes,
        // count included, as one triangle's record and adds 4 to the work count.
        if (list_left_ == 0 || list_float_ || list_elem_ != 4) return false;
        std::uint32_t n;
        std::memcpy(&n, list_, 4);
        // The sums are done in 64 bits so that n near 0xFFFFFFFF cannot wrap. A count that runs
        // past the list or past the work budget leaves everything untouched.
        if (std::uint64_t(n) + 1 > list_left_ || work_ + 1 + std::uint64_t(n) > work_limit_) return false;
        const std::size_t bytes = 4 * (std::size_t(n) + 1);
        const std::size_t at = obj.data_.size();
        obj.data_.resize(at + bytes);
        std::memcpy(obj.data_.data() + at, list_, bytes);
        list_ += bytes;
        list_left_ -= n + 1;
        work_ += std::uint64_t(n) + 1;
        return true;
    }

    // Reads each member of tmpl in order into obj's data. values keeps each scalar member's DWORD
    // so a later size such as nVertices can be looked up; array and sub-template members leave
    // their slot at 0.
    bool read_members(const XTemplate& tmpl, XDataObject& obj, int depth) {
        if (depth > kMaxDepth) return fail("template '" + tmpl.name + "' nests too deep");
        // Templates with up to 16 members use the stack buffer; larger ones use the vector.
        std::uint32_t small[16];
        std::vector<std::uint32_t> large;
        std::uint32_t* values = small;
        if (tmpl.members.size() > 16) {
            large.resize(tmpl.members.size());
            values = large.data();
        }
        for (std::size_t mi = 0; mi < tmpl.members.size(); ++mi) {
            const XMember& m = tmpl.members[mi];
            values[mi] = 0;
            // count is the product of the member's dimensions: 1 for a scalar, and 0 if any size
            // is 0, in which case nothing is read.
            std::uint64_t count = 1;
            for (const XDimension& d : m.dimensions) {
                std::uint64_t size = d.literal;
                if (!d.member.empty()) {
                    if (d.member_index < 0) return fail("template '" + tmpl.name + "': array size '" + d.member + "' is not a member");
                    size = values[d.member_index];
                }
                // Checked before multiplying: a product of sizes must not wrap.
                if (size != 0 && count > work_limit_ / size)
                    return fail(tmpl.name + " '" + obj.name_ + "': " + m.name + " count is larger than the file");
                count *= size;
                if (count > work_limit_) return fail(tmpl.name + " '" + obj.name_ + "': " + m.name + " count " + std::to_string(count) + " is larger than the file");
            }
            // Every element counts against one work budget for the whole body, so nested arrays
            // cannot together exceed it even when each fits alone.
            work_ += count;
            if (work_ > work_limit_) return fail(tmpl.name + " '" + obj.name_ + "': " + m.name + " count is larger than the file");
            if (m.primitive) {
                if (m.dimensions.empty()) {
                    if (!read_value(m.prim, obj, values[mi])) return fail(tmpl.name + " '" + obj.name_ + "': bad " + m.name);
                } else if (!read_run(m.prim, count, obj, tmpl, m)) {
                    return false;
                }
                continue;
            }
            const XTemplate* sub = lookup(m.type_name);
            if (!sub) return fail("template '" + tmpl.name + "': unknown member type '" + m.type_name + "'");
            Flat f = flat(sub);
            // A flat member array becomes one run, so 8 Vectors read as 24 FLOATs.
            if (f.count > 0) {
                if (!read_run(f.prim, count * f.count, obj, tmpl, m)) return false;
                continue;
            }
            // Records of varying size (MeshFace): room for a typical triangle each, at most what the file can fill.
            const std::uint64_t guess = std::min<std::uint64_t>(count * 16, std::uint64_t(tok_.remaining()) * 4);
            // With 1000 faces this reserves 16000 more bytes, unless fewer than 4000 bytes of the
            // body remain.
            obj.data_.reserve(obj.data_.size() + std::size_t(guess));
            // The shortcut is offered only where reading member by member would stay within the
            // depth limit, so it never accepts a record that read_members would reject for depth.
            const bool counted = depth + 1 <= kMaxDepth && counted_dwords(*sub);
            for (std::uint64_t i = 0; i < count; ++i) {
                if (counted && take_counted_dwords(obj)) continue;
                if (!read_members(*sub, obj, depth + 1)) return false;
            }
        }
        return true;
    }

    // Retries each reference that was unresolved when read, now that every named object is known;
    // a name still unmatched leaves the child without an object. Lookups see the final index, so a
    // name defined twice resolves to its last definition.
    void resolve_pending() {
        for (auto& [obj, index] : pending_) {
            XChild& child = obj->children_[index];
            auto it = named_.find(child.reference_name);
            if (it != named_.end()) child.object = it->second;
        }
    }

    XTokenizer& tok_;
    XFile* file_;
    std::string error_;
    // File templates by lowered name, pointing into file_->templates_.
    std::unordered_map<std::string, const XTemplate*> templates_;
    // Objects by exact name; the latest object with a given name wins.
    std::unordered_map<std::string, XDataObject*> named_;
    // Memo for flat(), keyed by template address.
    std::unordered_map<const XTemplate*, Flat> flat_;
    // Owning object and child index of each reference left unresolved when read.
    std::vector<std::pair<XDataObject*, std::size_t>> pending_;
    // Cursor into the binary number list being consumed; the next three fields hold the elements
    // left, the element size in bytes, and whether the list holds floats.
    const std::uint8_t* list_ = nullptr;
    std::uint32_t list_left_ = 0;
    std::uint8_t list_elem_ = 4;
    bool list_float_ = false;
    // Array elements read so far, capped by work_limit_.
    std::uint64_t work_ = 0;
    std::uint64_t work_limit_ = 0;
    // Running estimate of heap use, checked by charge against memory_limit_.
    std::uint64_t memory_ = 0;
    std::uint64_t memory_limit_ = ~std::uint64_t(0);
};

namespace {

// Holds the built-in templates parsed from kStandardTemplates, in declaration order. The tokenizer
// reads them as text with 32-bit floats, and the parser gets no file because it reads only
// template declarations.
struct StandardSet {
    std::vector<XTemplate> list;
    StandardSet() {
        const auto* text = reinterpret_cast<const std::uint8_t*>(kStandardTemplates);
        XTokenizer tok(std::span<const std::uint8_t>(text, std::strlen(kStandardTemplates)), false, 32);
        XParser parser(tok, nullptr);
        parser.read_templates(list);
    }
};

// Built on the first call and shared afterwards; C++ runs a function-local static's initialization
// once, even when first calls are concurrent.
const StandardSet& standard_set() {
    static const StandardSet set;
    return set;
}

} // namespace

// Returned pointers point into the static set, which is not changed after it is built.
const XTemplate* standard_x_template(std::string_view name) {
    // About forty names, most rejected on length: a scan beats hashing a lowered copy.
    for (const XTemplate& t : standard_set().list)
        if (t.name.size() == name.size() && iequals(t.name, name)) return &t;
    return nullptr;
}

// Compares with the object's type without case; for known templates that type is the template's
// own spelling.
bool XDataObject::is(std::string_view type) const { return iequals(type_, type); }

// Copies size bytes starting at offset from the packed data. The check never computes offset plus
// size, so it cannot wrap. With 12 bytes of data, offset 8 and size 4 succeed, while offset 10 and
// size 4 fail. A zero size at the end succeeds without copying.
bool XDataObject::data_from_offset(std::size_t offset, std::size_t size, void* out) const {
    if (offset > data_.size() || size > data_.size() - offset) return false;
    if (size) std::memcpy(out, data_.data() + offset, size);
    return true;
}

namespace {
// Depth-first, with each parent before its children. References are skipped, so an object that is
// also referenced elsewhere is listed once, where it is defined.
void collect(const XDataObject* obj, std::string_view type, std::vector<const XDataObject*>& out) {
    if (obj->is(type)) out.push_back(obj);
    for (const XChild& c : obj->children())
        if (!c.reference && c.object) collect(c.object, type, out);
}
} // namespace

// Walks from the top-level objects in file order. Objects inside bodies of unknown type were never
// created, so they are not found.
std::vector<const XDataObject*> XFile::find_all(std::string_view type) const {
    std::vector<const XDataObject*> out;
    for (const XDataObject* obj : top_) collect(obj, type, out);
    return out;
}

// Scans every object in creation order, nested ones included, and compares names exactly, case
// included.
const XDataObject* XFile::find_named(std::string_view name) const {
    for (const auto& obj : storage_)
        if (obj->name() == name) return obj.get();
    return nullptr;
}

// Same precedence as the parser: built-in templates first, then the file's declarations in order,
// both compared without case.
const XTemplate* XFile::find_template(std::string_view name) const {
    if (const XTemplate* t = standard_x_template(name)) return t;
    for (const XTemplate& t : templates_)
        if (iequals(t.name, name)) return &t;
    return nullptr;
}

// Runs parse_x_file through without_abort under the given label.
ReadResult<XFile> read_x_file(std::span<const std::uint8_t> bytes, const std::string& label) {
    return without_abort(label, [&] { return parse_x_file(bytes, label); });
}

ReadResult<XFile> parse_x_file(std::span<const std::uint8_t> bytes, const std::string& label) {
    using R = ReadResult<XFile>;
    // The header is four 4-byte fields: signature, version digits, format and float width, as in
    // "xof 0303txt 0032".
    if (bytes.size() < 16) return R::fail(label + ": header: file shorter than 16 bytes");
    auto field = [&](std::size_t at) { return std::string_view(reinterpret_cast<const char*>(bytes.data() + at), 4); };
    if (field(0) != "xof ") return R::fail(label + ": header: not an X file (no 'xof ' signature)");
    std::string_view version = field(4);
    for (char c : version)
        if (c < '0' || c > '9') return R::fail(label + ": header: bad version field");
    XFile file;
    // Reads the four ASCII digits as a decimal number, so "0303" gives 303.
    file.version_ = (version[0] - '0') * 1000 + (version[1] - '0') * 100 + (version[2] - '0') * 10 + (version[3] - '0');
    std::string_view format = field(8);
    // The zip formats still use text or binary tokens; only the body is compressed.
    if (format == "txt ") file.format_ = XFormat::Text;
    else if (format == "bin ") file.format_ = XFormat::Binary;
    else if (format == "tzip") { file.format_ = XFormat::Text; file.compressed_ = true; }
    else if (format == "bzip") { file.format_ = XFormat::Binary; file.compressed_ = true; }
    else return R::fail(label + ": header: format '" + std::string(format) + "' is not supported");
    std::string_view width = field(12);
    if (width == "0032") file.float_bits_ = 32;
    else if (width == "0064") file.float_bits_ = 64;
    else return R::fail(label + ": header: float size '" + std::string(width) + "' is not 0032 or 0064");

    std::vector<std::uint8_t> inflated;
    std::span<const std::uint8_t> body = bytes.subspan(16);
    if (file.compressed_) {
        // The whole file is passed because inflate_mszip expects the header as well. Its result
        // replaces the body, which otherwise starts right after the 16 header bytes.
        auto r = inflate_mszip(bytes);
        if (!r) return R::fail(label + ": compressed data: " + r.error());
        inflated = std::move(r).value();
        // body now views inflated, which outlives the tokenizer and the parser within this
        // function.
        body = inflated;
    }
    // Records the size actually parsed, which for compressed files is the inflated size.
    file.body_size_ = body.size();
    // XParser's constructor takes its budgets from this tokenizer's remaining bytes, so they scale
    // with the inflated body.
    XTokenizer tok(body, file.format_ == XFormat::Binary, file.float_bits_);
    XParser parser(tok, &file);
    if (!parser.read_body()) return R::fail(label + ": " + parser.error());
    return R::ok(std::move(file));
}

// Reads the file whole, then parses it under a label derived from the path.
ReadResult<XFile> load_x_file(const std::string& path) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return ReadResult<XFile>::fail(bytes.error());
    return read_x_file(bytes.value(), file_label(path));
}

} // namespace blix::assets
