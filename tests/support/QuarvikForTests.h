// The collision library from the build, bound once for a test process.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "QuarvikLibrary.h"

namespace testsupport {

// Binds the collision library `library` unless it is bound already.
inline void bind_quarvik(const char* library)
{
    if (!blix::quarvik().handle) {
        std::string error;
        ASSERT_TRUE(blix::load_quarvik(library, blix::quarvik(), error)) << error;
    }
}

} // namespace testsupport
