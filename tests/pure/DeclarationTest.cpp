#include "xml/Declaration.h"
#include "xml/FileForm.h"
#include "xml/Fingerprint.h"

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
    std::string bytes = GetParam().bytes;
    xml::MatchDeclarationToBytes(bytes);
    EXPECT_EQ(bytes, GetParam().expected);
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

namespace
{

const std::string kSerialized =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a>\n  <b>Путь</b>\n</a>\n";

TEST(FixedForm, WhatTheFixUpsMakeIsAccepted)
{
    for (const xml::FileForm form :
         {xml::FileForm{}, xml::FileForm{true, true, false}, xml::FileForm{false, true, true},
          xml::FileForm{true, false, true}})
    {
        std::string fixed = kSerialized;
        xml::MatchDeclarationToBytes(fixed);
        xml::ApplyFileForm(fixed, form);
        EXPECT_TRUE(xml::IsFixedFormOf(fixed, xml::TakeFingerprint(kSerialized))) << fixed;
    }
    EXPECT_TRUE(xml::IsFixedFormOf("<a/>", xml::TakeFingerprint("<a/>")));
    const std::string utf16("\xFF\xFE<\0a\0/\0>\0", 10);
    EXPECT_TRUE(xml::IsFixedFormOf(utf16, xml::TakeFingerprint(utf16)));
}

struct Fault
{
    const char* name;
    std::string fixed; // bytes a faulty fix-up of kSerialized might give
};

class FixedFormFault : public testing::TestWithParam<Fault>
{
};

TEST_P(FixedFormFault, IsCaught)
{
    EXPECT_FALSE(xml::IsFixedFormOf(GetParam().fixed, xml::TakeFingerprint(kSerialized)));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, FixedFormFault,
    testing::Values(
        Fault{"CharacterLost",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>Пть</b>\n</a>\n"},
        Fault{"CutShort", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>Путь</b>\n"},
        Fault{"CrOutsideALineEnd",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>Пу\rть</b>\n</a>\n"},
        Fault{"DoubledCr",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\r\n<a>\n  <b>Путь</b>\n</a>\n"},
        Fault{"EncodingRenamedToAnother",
              "<?xml version=\"1.0\" encoding=\"koi8-r\"?>\n<a>\n  <b>Путь</b>\n</a>\n"},
        Fault{"DeclarationDamaged",
              "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n<a>\n  <b>Путь</b>\n</a>\n"},
        Fault{"DeclarationDropped", "<a>\n  <b>Путь</b>\n</a>\n"},
        Fault{"Utf8NameOverOtherBytes",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>\xCF\xF3\xF2\xFC</b>\n</a>\n"},
        Fault{"BomBeforeTheWrongBytes",
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a>\n"
              "  <b>\xCF\xF3\xF2\xFC</b>\n</a>\n"}),
    [](const auto& info) { return info.param.name; });

} // namespace

namespace
{

TEST(FileForm, ReadInPiecesAsWhole)
{
    const std::string bytes = "\xEF\xBB\xBF<a>\r\n<b/>\r\n</a>\r\n";
    for (size_t cut = 0; cut <= bytes.size(); ++cut)
    {
        xml::CFileFormReader reader;
        reader.Feed(std::string_view(bytes).substr(0, cut));
        reader.Feed(std::string_view(bytes).substr(cut));
        const xml::FileForm form = reader.Result();
        EXPECT_TRUE(form.byteOrderMark && form.crlf && form.finalNewline) << cut;
    }
    const xml::FileForm mixed = xml::DetectFileForm("<a>\r\n<b/>\n</a>");
    EXPECT_FALSE(mixed.crlf);
    EXPECT_FALSE(mixed.finalNewline);
}

TEST(FileForm, CrLfWidenedInPlace)
{
    std::string bytes = "<a>\n<b>x\r\ny</b>\n</a>\n\n";
    xml::ApplyFileForm(bytes, xml::FileForm{false, true, false});
    EXPECT_EQ(bytes, "<a>\r\n<b>x\r\ny</b>\r\n</a>");
    bytes = "\n<a/>\n";
    xml::ApplyFileForm(bytes, xml::FileForm{true, true, true});
    EXPECT_EQ(bytes, "\xEF\xBB\xBF\r\n<a/>\r\n");
}

} // namespace
