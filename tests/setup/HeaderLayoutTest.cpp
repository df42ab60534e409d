#include "setup/HeaderLayout.h"

#include <gtest/gtest.h>

namespace
{

struct Case
{
    int dpi;
    int frameHeight; // as the dialog manager sizes the frame at that DPI
    HeaderLayout expected;
};

class HeaderBandAt : public testing::TestWithParam<Case>
{
};

TEST_P(HeaderBandAt, ScalesWithTheFrame)
{
    const HeaderLayout got = LayoutHeaderBand(GetParam().frameHeight);
    const HeaderLayout& want = GetParam().expected;
    EXPECT_EQ(got.bandHeight, want.bandHeight);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.titleTop, want.titleTop);
    EXPECT_EQ(got.textTop, want.textTop);
    EXPECT_EQ(got.titleFontHeight, want.titleFontHeight);
    EXPECT_EQ(got.textFontHeight, want.textFontHeight);
    // The bold title stays larger than the labels' 8-point text at that DPI.
    const int labelCell = (8 * GetParam().dpi * 5 + 72 * 2) / (72 * 4);
    EXPECT_GT(got.titleFontHeight, labelCell);
    // Both lines stay inside the band.
    EXPECT_LE(got.textTop + got.textFontHeight, got.bandHeight);
}

INSTANTIATE_TEST_SUITE_P(Screens, HeaderBandAt,
                         testing::Values(Case{96, 60, {60, 10, 10, 30, 16, 14}}, // as it always was
                                         Case{120, 75, {75, 13, 13, 38, 20, 18}},
                                         Case{144, 88, {88, 15, 15, 44, 23, 21}},
                                         Case{192, 120, {120, 20, 20, 60, 32, 28}}));

TEST(HeaderBand, NoFrameGivesTheDesignedBand)
{
    EXPECT_EQ(LayoutHeaderBand(0).bandHeight, kHeaderFrameHeight96);
}

} // namespace
