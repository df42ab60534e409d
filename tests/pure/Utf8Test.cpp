#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace
{

struct RoundTrip
{
    const char* utf8;
    const wchar_t* wide;
};

class Utf8RoundTrip : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(Utf8RoundTrip, ConvertsBothWays)
{
    EXPECT_EQ(text::Utf8ToWide(GetParam().utf8), GetParam().wide);
    EXPECT_EQ(text::WideToUtf8(GetParam().wide), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8RoundTrip,
                         testing::Values(RoundTrip{"", L""}, RoundTrip{"Newbie", L"Newbie"},
                                         RoundTrip{"Далее", L"\u0414\u0430\u043b\u0435\u0435"},
                                         RoundTrip{"ёЁ é €", L"\u0451\u0401 \u00e9 \u20ac"},
                                         // Outside the BMP: a surrogate pair.
                                         RoundTrip{"\xF0\x9F\x94\xA7", L"\xD83D\xDD27"}));

struct Malformed
{
    std::string bytes;
    std::wstring expected; // with one U+FFFD for each run of replacements
};

// How many U+FFFD stand for one bad run differs between converters (and
// between versions of the platform); where they stand and what is kept does not.
std::wstring CollapseReplacements(std::wstring text)
{
    const std::wstring twice(2, wchar_t(0xFFFD));
    for (size_t at; (at = text.find(twice)) != std::wstring::npos;)
        text.erase(at, 1);
    return text;
}

class Utf8Malformed : public testing::TestWithParam<Malformed>
{
};

TEST_P(Utf8Malformed, BecomesReplacementCharacters)
{
    EXPECT_EQ(CollapseReplacements(text::Utf8ToWide(GetParam().bytes)), GetParam().expected);
    EXPECT_FALSE(text::IsValidUtf8(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Malformed,
    testing::Values(Malformed{"a\xC0", L"a\uFFFD"},           // cut short
                    Malformed{"\xC0\xAF", L"\uFFFD"},         // overlong '/'
                    Malformed{"\xED\xA0\x80", L"\uFFFD"},     // a surrogate
                    Malformed{"\xC8\xE2\xE0\xED", L"\uFFFD"}, // Windows-1251 text
                    Malformed{"\xD0x", L"\uFFFDx"},           // the next byte is kept
                    Malformed{"ok\xFFok", L"ok\uFFFDok"}));   // never a lead byte

TEST(Utf8, LoneSurrogateFromTheSystemBecomesReplacement)
{
    EXPECT_EQ(text::WideToUtf8(std::wstring(1, wchar_t(0xD800)) + L"a"), "\xEF\xBF\xBD"
                                                                         "a");
}

TEST(Utf8, RealReplacementCharacterIsValid)
{
    EXPECT_TRUE(text::IsValidUtf8("ok \xEF\xBF\xBD ok"));
    EXPECT_TRUE(text::IsValidUtf8("Путь"));
}

TEST(Utf8, CodePointsOfCyrillic)
{
    EXPECT_EQ(text::Utf8ToCodePoints("Жж"), std::u32string(U"\u0416\u0436"));
}

} // namespace
