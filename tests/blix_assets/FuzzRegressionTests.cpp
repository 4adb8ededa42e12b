// Inputs that once crashed, hung or swamped a reader (under the fuzzer or a
// prober: the probe-* files), kept so the fix stays in place. Every reader
// gets every file; each must refuse or read it, with a one-line reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "Image.h"
#include "Md2File.h"
#include "XMesh.h"

using namespace blix::assets;
namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputIsRefusedOrRead) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(BLIX_FUZZ_REGRESSIONS, ec)) {
        if (!e.is_regular_file()) continue;
        SCOPED_TRACE(e.path().filename().string());
        auto bytes = read_file_bytes(e.path().string());
        ASSERT_TRUE(bytes) << bytes.error();
        if (auto x = read_x_file(bytes.value(), "kept.x")) {
            auto s = build_x_scene(x.value(), "kept.x");
            if (!s) {
                EXPECT_FALSE(s.error().empty());
            }
        } else {
            EXPECT_FALSE(x.error().empty());
        }
        auto m = read_md2(bytes.value(), "kept.md2");
        if (!m) {
            EXPECT_FALSE(m.error().empty());
        }
        auto d = read_dds(bytes.value(), "kept.dds");
        if (!d) {
            EXPECT_FALSE(d.error().empty());
        }
        auto i = read_image(bytes.value(), "kept.img");
        if (!i) {
            EXPECT_FALSE(i.error().empty());
            EXPECT_EQ(i.error().find('\n'), std::string::npos) << i.error();
        }
    }
}
