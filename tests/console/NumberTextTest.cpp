// Numbers as the state line prints them: each reads back as the same float,
// in as few digits as that takes, and without an exponent where a person
// would write none.
#include "text/NumberText.h"

#include <cfloat>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(NumberTextTest, ReadsBackAsTheSameFloat) {
    const float values[] = {0.04f,        -0.02f,      0.1f,  -0.1f,        45.0f,     150.0f,
                            0.04f * 1.1f, 1.0f / 3.0f, 1e-7f, -123456.7f,   FLT_MAX,   FLT_MIN,
                            1e-45f,       16777217.0f, -0.0f, 0.577350259f, 179.99998f};
    for (float value : values) {
        std::string text = numberText(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

TEST(NumberTextTest, ShortestTextWithoutNeedlessExponents) {
    EXPECT_EQ(numberText(0.04f), "0.04");
    EXPECT_EQ(numberText(-0.02f), "-0.02");
    EXPECT_EQ(numberText(45.0f), "45");
    EXPECT_EQ(numberText(120.0f), "120");
    EXPECT_EQ(numberText(150.0f), "150");
    EXPECT_EQ(numberText(12345678.0f), "12345678");
    EXPECT_EQ(numberText(0.0f), "0");
}

} // namespace
