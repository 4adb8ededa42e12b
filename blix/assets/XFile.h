#pragma once
// An X file read into memory: its templates and its tree of data objects.
//
// A data object keeps its members packed the way its template lays them out:
// DWORD/SDWORD 4 bytes, WORD/SWORD 2, CHAR/UCHAR 1, FLOAT 4 (64-bit files are
// narrowed to 32-bit floats), DOUBLE 8; a STRING member is a 4-byte index into
// the object's strings(). Objects of templates the file never declared and that
// are not standard keep no data and no children (they are skipped whole).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ReadResult.h"
#include "XTokenizer.h"

#include "TextCompare.h"

namespace blix::assets {

struct XDimension {
    std::uint32_t literal = 0;
    std::string member;      // empty: the literal is the size
    int member_index = -1;   // the earlier member of the same template that `member` names
};

struct XMember {
    bool primitive = true;
    XPrim prim = XPrim::Dword;
    std::string type_name;  // template name when not primitive
    std::string name;
    std::vector<XDimension> dimensions;  // empty: a single value
};

struct XTemplate {
    std::string name;
    std::vector<XMember> members;
    bool open = false;                  // [...]: any child allowed
    std::vector<std::string> allowed;   // [A, B]: these children allowed
};

class XDataObject;

struct XChild {
    const XDataObject* object = nullptr;  // null for a reference that names nothing in the file
    bool reference = false;               // written as { Name } in the file
    std::string reference_name;
};

class XDataObject {
public:
    const std::string& type() const { return type_; }
    const std::string& name() const { return name_; }
    // Template names compare without regard to case, as exporters vary them.
    bool is(std::string_view type) const;
    bool known() const { return known_; }
    std::span<const std::uint8_t> data() const { return data_; }
    const std::vector<std::string>& strings() const { return strings_; }
    const std::vector<XChild>& children() const { return children_; }

    // Copies size bytes starting at offset; false (and nothing copied) when the
    // range lies outside the object's data.
    bool data_from_offset(std::size_t offset, std::size_t size, void* out) const;

private:
    friend class XParser;
    std::string type_;
    std::string name_;
    bool known_ = false;
    std::vector<std::uint8_t> data_;
    std::vector<std::string> strings_;
    std::vector<XChild> children_;
};

enum class XFormat { Text, Binary };

class XFile {
public:
    XFormat format() const { return format_; }
    bool compressed() const { return compressed_; }
    int float_bits() const { return float_bits_; }
    int version() const { return version_; }  // 302 or 303
    // Bytes of the body after the header, once inflated.
    std::size_t body_size() const { return body_size_; }

    // Top-level data objects in file order.
    const std::vector<const XDataObject*>& objects() const { return top_; }
    // Every data object of the given template anywhere in the file, depth first in file order.
    std::vector<const XDataObject*> find_all(std::string_view type) const;
    // The first data object with this name, or null.
    const XDataObject* find_named(std::string_view name) const;
    const XTemplate* find_template(std::string_view name) const;

private:
    friend class XParser;
    friend ReadResult<XFile> parse_x_file(std::span<const std::uint8_t> bytes, const std::string& label);
    XFormat format_ = XFormat::Text;
    bool compressed_ = false;
    int float_bits_ = 32;
    int version_ = 303;
    std::size_t body_size_ = 0;
    std::vector<std::unique_ptr<XDataObject>> storage_;
    std::vector<const XDataObject*> top_;
    std::deque<XTemplate> templates_;  // declared in the file; a deque keeps them in place while parsing
};

// Reads an X file held in memory. `label` names the file in messages. A
// compressed body may inflate to kMaxInflatedSize at most, and the parsed
// objects may cost a small multiple of the body's size in memory; files beyond
// either are refused with the reason.
ReadResult<XFile> read_x_file(std::span<const std::uint8_t> bytes, const std::string& label);
ReadResult<XFile> load_x_file(const std::string& path);
// read_x_file without the guard against a failed allocation.
ReadResult<XFile> parse_x_file(std::span<const std::uint8_t> bytes, const std::string& label);

// The standard templates every reader knows without a declaration in the file.
const XTemplate* standard_x_template(std::string_view name);

} // namespace blix::assets
