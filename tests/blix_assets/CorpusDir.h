// The shared corpus of files from elsewhere sits beside the repository on the
// project's own machines only. Tests that read it skip with one line when it is
// absent; ZERADED_CORPUS_DIR points them elsewhere (a missing folder tries a
// bare clone on a machine that has the corpus).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace corpus {

inline std::filesystem::path dir() {
    if (const char* other = std::getenv("ZERADED_CORPUS_DIR")) return other;
    return BLIX_CORPUS_DIR;
}

inline bool present() {
    std::error_code ec;
    return std::filesystem::is_directory(dir(), ec);
}

} // namespace corpus

// Ends the current test as skipped when the corpus is not there.
#define SKIP_WITHOUT_CORPUS()                                                                      \
    do {                                                                                           \
        if (!corpus::present())                                                                    \
            GTEST_SKIP() << "no corpus at " << corpus::dir().string() << " (a bare clone has none)"; \
    } while (0)
