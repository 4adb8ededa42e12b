// A test fixture whose tests draw in one real SDL window (640 x 480), opened
// once for the whole suite: run under Xvfb; without a display every test is
// skipped. The suite names itself and its window caption:
//   class MyTest : public testsupport::SharedWindowTest<MyTest> {
//       static constexpr const char* kCaption = "my test";
//       void set_up_in_window() override { ... window().create_device({}) ... }
//   };
#pragma once

#include "SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testsupport {

template <class Suite>
class SharedWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY"))
            return;
        std::string error;
        window_ = blix::create_sdl_window(error).release();
        if (window_) {
            window_->set_caption(Suite::kCaption);
            window_->show(640, 480);
        }
    }
    static void TearDownTestSuite()
    {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() final
    {
        if (!window_)
            GTEST_SKIP() << "no display";
        set_up_in_window();
    }
    // What each test starts from, once the window is there.
    virtual void set_up_in_window() {}

    static blix::Window& window() { return *window_; }

private:
    static inline blix::Window* window_ = nullptr;
};

} // namespace testsupport
