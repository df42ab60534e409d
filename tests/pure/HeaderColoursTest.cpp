#include "ui/HeaderColours.h"

#include <gtest/gtest.h>

namespace
{

struct ColourCase
{
    const char* name;
    bool highContrast;
    Colour window, windowText;
    HeaderColours expected;
};

constexpr Colour kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr Colour kNavy = 0x800000, kYellow = 0x00FFFF; // 0x00bbggrr

// The choice the window paints with: a swap of the user's two colours, or the
// band's own kept under a high-contrast theme, shows as a wrong row. (Wine
// lets no program switch such a theme on, so the window's own test of it is
// skipped there.)
const ColourCase kColourCases[] = {
    {"OffKeepsWhiteAndBlack", false, kNavy, kYellow, {kWhite, kBlack}},
    {"OffWhateverTheUserChose", false, kBlack, kWhite, {kWhite, kBlack}},
    {"OnTakesTheWindowAndTextColours", true, kNavy, kYellow, {kNavy, kYellow}},
    {"OnWhiteOnBlack", true, kBlack, kWhite, {kBlack, kWhite}},
    {"OnBlackOnWhite", true, kWhite, kBlack, {kWhite, kBlack}},
};

class HeaderColourChoice : public testing::TestWithParam<ColourCase>
{
};

TEST_P(HeaderColourChoice, IsTheBandsOwnOrTheUsers)
{
    const ColourCase& c = GetParam();
    const HeaderColours chosen = ChooseHeaderColours(c.highContrast, c.window, c.windowText);
    EXPECT_EQ(chosen.back, c.expected.back) << std::hex << "the band";
    EXPECT_EQ(chosen.text, c.expected.text) << std::hex << "the lines and the outline";
}

INSTANTIATE_TEST_SUITE_P(Themes, HeaderColourChoice, testing::ValuesIn(kColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
