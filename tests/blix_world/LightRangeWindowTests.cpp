#include <gtest/gtest.h>
TEST(LightRange, Placeholder) {}
