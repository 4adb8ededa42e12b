// What a save or a load of the scene or light file came to, in a form the
// editors can show. A failed save leaves the previous file untouched; a
// damaged file keeps the whole records read before the damage.
#pragma once

#include <cstddef>
#include <string>

namespace blix {

struct FileOutcome {
    bool ok = true;           // false: `message` says why
    bool found = true;        // loaders: false when there was no such file (nothing changed)
    std::size_t records = 0;  // records written, or records taken from the file
    std::string message;      // names the file and what went wrong; empty when ok

    explicit operator bool() const { return ok; }
};

} // namespace blix
