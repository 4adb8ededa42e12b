// The editors' number boxes: "." and "," both mark the decimals (the reading
// does not go through the locale at all), and a text that is not a number resets the box.
#include <gtest/gtest.h>

#include "NumberBox.h"

#include <optional>

namespace {

struct Case {
    const char* text;
    std::optional<float> value;
};

TEST(NumberBox, ReadsBothDecimalMarks)
{
    const Case cases[] = {
        {"1.5", 1.5f}, {"1,5", 1.5f}, {"abc", std::nullopt}, {"", std::nullopt}, {" 2 ", 2.0f},
        {"-0,25", -0.25f}, {"+3", 3.0f}, {"1.000,5", std::nullopt}, {"1e2", 100.0f}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"0x10", std::nullopt}, {"5.", 5.0f}, {",5", 0.5f}, {"1 5", std::nullopt},
        {"1e99", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(blix::Read_Number(c.text), c.value);
    }
}

TEST(StepBox, BadTextResetsTheBoxAndGivesNothing)
{
    std::string box = "abc";
    EXPECT_FALSE(blix::Read_Step_Box(box, "1"));
    EXPECT_EQ(box, "1");
    box = "1,5";
    EXPECT_EQ(blix::Read_Step_Box(box, "1"), 1.5f);
    EXPECT_EQ(box, "1,5");
}

} // namespace
