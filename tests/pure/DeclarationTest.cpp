#include "xml/Declaration.h"

#include <gtest/gtest.h>

namespace
{

struct Case
{
    std::string bytes;
    std::string expected;
};

class MatchDeclarationCases : public testing::TestWithParam<Case>
{
};

TEST_P(MatchDeclarationCases, Gives)
{
    EXPECT_EQ(xml::MatchDeclarationToBytes(GetParam().bytes), GetParam().expected);
}

const std::string kUtf8Body = "<a>Путь</a>";
const std::string k1251Body = "<a>\xCF\xF3\xF2\xFC</a>"; // the same word in Windows-1251

INSTANTIATE_TEST_SUITE_P(
    Documents, MatchDeclarationCases,
    testing::Values(
        // UTF-8 bytes under another name: the declaration is corrected.
        Case{"<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + kUtf8Body,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kUtf8Body},
        Case{"<?xml version='1.0' encoding = 'koi8-r' standalone='yes'?>\r\n" + kUtf8Body,
             "<?xml version='1.0' encoding = 'UTF-8' standalone='yes'?>\r\n" + kUtf8Body},
        // Bytes that really are in the declared encoding stay.
        Case{"<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + k1251Body,
             "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + k1251Body},
        // ASCII reads the same in either.
        Case{"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>x</a>",
             "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>x</a>"},
        Case{"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + kUtf8Body,
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + kUtf8Body},
        Case{"<?xml version=\"1.0\"?>" + kUtf8Body, "<?xml version=\"1.0\"?>" + kUtf8Body},
        Case{kUtf8Body, kUtf8Body},
        // The word outside the declaration is no declaration.
        Case{"<?xml version=\"1.0\"?><encoding a=\"b\">Путь</encoding>",
             "<?xml version=\"1.0\"?><encoding a=\"b\">Путь</encoding>"},
        Case{"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"cp1251\"?>" + kUtf8Body,
             "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kUtf8Body},
        Case{"", ""}));

} // namespace
