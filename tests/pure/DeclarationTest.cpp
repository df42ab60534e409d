#include "xml/Declaration.h"
#include "xml/FileForm.h"
#include "xml/Fingerprint.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace
{

struct Case
{
    std::string bytes;
    std::string expected;
    std::wstring text = L"Путь"; // what the DOM holds beyond ASCII
};

class MatchDeclarationCases : public testing::TestWithParam<Case>
{
};

TEST_P(MatchDeclarationCases, Gives)
{
    std::string bytes = GetParam().bytes;
    xml::MatchDeclarationToText(bytes, [this] { return GetParam().text; });
    EXPECT_EQ(bytes, GetParam().expected);
}

const std::string kUtf8Body = "<a>Путь</a>";
const std::string k1251Body = "<a>\xCF\xF3\xF2\xFC</a>"; // the same word in Windows-1251
// Windows-1251 whose bytes pair up as valid UTF-8: a capital letter before
// Ё or №, the lead and continuation bytes of U+0128 and U+04B9.
const std::string k1251AlsoUtf8 = "<a>\xC4\xA8 \xD2\xB9</a>"; // "ДЁ Т№"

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
        Case{"", ""},
        // Valid UTF-8 that is not the document's text in UTF-8: the DOM
        // wrote the declared encoding, which stays.
        Case{"<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + k1251AlsoUtf8,
             "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + k1251AlsoUtf8, L"ДЁ Т№"},
        // The same text written as UTF-8 under that name is relabelled.
        Case{"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>ДЁ Т№</a>",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ДЁ Т№</a>", L"ДЁ Т№"},
        // A character less or more than the document holds is not its text.
        Case{"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>ДЁ</a>",
             "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>ДЁ</a>", L"ДЁЁ"},
        Case{"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>ДЁЁ</a>",
             "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>ДЁЁ</a>", L"ДЁ"},
        // Beyond the BMP: a surrogate pair on the DOM's side.
        Case{"<?xml version=\"1.0\" encoding=\"koi8-r\"?><a>\xF0\x9F\x98\x80</a>",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xF0\x9F\x98\x80</a>",
             L"\xD83D\xDE00"}));

} // namespace

namespace
{

const std::string kSerialized =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a>\n  <b>Путь</b>\n</a>\n";

TEST(FixedForm, WhatTheFixUpsMakeIsAccepted)
{
    // The declaration names UTF-8 once the bytes are found to be the text's
    // UTF-8; then the file's line ends, last line end and BOM.
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const struct
    {
        xml::FileForm form;
        std::string expected;
    } cases[] = {
        {xml::FileForm{}, declaration + "\n<a>\n  <b>Путь</b>\n</a>\n"},
        {xml::FileForm{true, true, false},
         "\xEF\xBB\xBF" + declaration + "\r\n<a>\r\n  <b>Путь</b>\r\n</a>"},
        {xml::FileForm{false, true, true}, declaration + "\r\n<a>\r\n  <b>Путь</b>\r\n</a>\r\n"},
        {xml::FileForm{true, false, true},
         "\xEF\xBB\xBF" + declaration + "\n<a>\n  <b>Путь</b>\n</a>\n"},
    };
    for (const auto& c : cases)
    {
        const std::string fixed =
            xml::FixFileForm(kSerialized, c.form, [] { return std::wstring(L"Путь"); });
        EXPECT_EQ(fixed, c.expected);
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

// Lines long enough for the fingerprint to take their words four at a time.
const std::string kLongSerialized =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>0123456789abcdefFEDCBA9876543210"
    "zyxwvuts Путь 0123456789abcdef</b>\n\n  <c>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij</c>\n</a>\n";

TEST(FixedForm, LongLinesInTheFilesFormAreAccepted)
{
    for (const xml::FileForm form : {xml::FileForm{}, xml::FileForm{true, true, false}})
    {
        const std::string fixed =
            xml::FixFileForm(kLongSerialized, form, [] { return std::wstring(); });
        EXPECT_TRUE(xml::IsFixedFormOf(fixed, xml::TakeFingerprint(kLongSerialized))) << fixed;
    }
}

class LongLineFault : public testing::TestWithParam<Fault>
{
};

TEST_P(LongLineFault, IsCaught)
{
    EXPECT_FALSE(xml::IsFixedFormOf(GetParam().fixed, xml::TakeFingerprint(kLongSerialized)));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LongLineFault,
    testing::Values(Fault{"WordsSwapped",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>FEDCBA9876543210"
                          "0123456789abcdefzyxwvuts Путь 0123456789abcdef</b>\n\n  <c>"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij</c>\n</a>\n"},
                    Fault{"ByteDoubled",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>00123456789abcdef"
                          "FEDCBA9876543210zyxwvuts Путь 0123456789abcdef</b>\n\n  <c>"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij</c>\n</a>\n"},
                    Fault{"LineBreakMoved",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>0123456789abcdef"
                          "FEDCBA9876543210\nzyxwvuts Путь 0123456789abcdef</b>\n  <c>"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij</c>\n</a>\n"},
                    Fault{"BlankLineLost",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>0123456789abcdef"
                          "FEDCBA9876543210zyxwvuts Путь 0123456789abcdef</b>\n  <c>"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij</c>\n</a>\n"},
                    Fault{"LastBytesChanged",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>0123456789abcdef"
                          "FEDCBA9876543210zyxwvuts Путь 0123456789abcdef</b>\n\n  <c>"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghiJ</c>\n</a>\n"}),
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
    const auto noText = [] { return std::wstring(); };
    EXPECT_EQ(xml::FixFileForm("<a>\n<b>x\r\ny</b>\n</a>\n\n", xml::FileForm{false, true, false},
                               noText),
              "<a>\r\n<b>x\r\ny</b>\r\n</a>");
    EXPECT_EQ(xml::FixFileForm("\n<a/>\n", xml::FileForm{true, true, true}, noText),
              "\xEF\xBB\xBF\r\n<a/>\r\n");
}

} // namespace

namespace
{

// The save hands its steps the DOM's bytes in whatever pieces the DOM writes:
// each step must make of them what it makes of the whole.
const std::string kPieces[] = {
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n  <b x=\"y\">Путь\r"
    "1</b>\r\n\r\n</a>\r\n\r\n",
    "<?xml version='1.0' encoding='windows-1251'?>\n<a>\n\t<b>Путь, 12345678</b>\n</a>",
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<a>\xC4\xA8 \xCF\xF3\xF2\xFC</a>\n",
    "<a>\n\n<b/>\r\r\n</a>\r\r",
    "\n<?xml version=\"1.0\"?><a/>",
    "<a>\r\n  <b>0123456789abcdefFEDCBA9876543210zyxwvuts Путь 0123456789abcdef</b>\r\n</a>",
};

const xml::FileForm kForms[] = {
    {false, false, true}, {true, true, false}, {false, true, true}, {true, false, false}};

std::wstring TextOf(const std::string& bytes)
{
    return text::IsValidUtf8(bytes) ? text::Utf8ToWide(bytes) : std::wstring(L"Пїть");
}

TEST(CutAnywhere, FingerprintIsTheWholes)
{
    for (const std::string& bytes : kPieces)
    {
        const xml::ContentFingerprint whole = xml::TakeFingerprint(bytes);
        for (size_t cut = 0; cut <= bytes.size(); ++cut)
            for (size_t second = cut; second <= bytes.size(); second += 7)
            {
                xml::CFingerprinter pieces;
                pieces.Feed(std::string_view(bytes).substr(0, cut));
                pieces.Feed(std::string_view(bytes).substr(cut, second - cut));
                pieces.Feed(std::string_view(bytes).substr(second));
                const xml::ContentFingerprint result = pieces.Result();
                EXPECT_EQ(result.hash, whole.hash) << bytes << " cut at " << cut << ", " << second;
                EXPECT_EQ(result.encoding, whole.encoding);
            }
    }
}

TEST(CutAnywhere, FixedFormIsTheWholes)
{
    for (const std::string& bytes : kPieces)
        for (const xml::FileForm& form : kForms)
        {
            const auto text = [&bytes] { return TextOf(bytes); };
            const std::string whole = xml::FixFileForm(bytes, form, text);
            for (size_t cut = 0; cut <= bytes.size(); ++cut)
            {
                std::string fixed;
                const xml::FixedBytesSink out = [&fixed](std::string_view piece) { fixed += piece; };
                xml::CFormFixer fixer(form);
                fixer.Feed(std::string_view(bytes).substr(0, cut), out);
                fixer.Feed(std::string_view(bytes).substr(cut), out);
                fixer.Finish(text, out);
                EXPECT_EQ(fixed, whole) << bytes << " cut at " << cut;
            }
            EXPECT_TRUE(xml::IsFixedFormOf(whole, xml::TakeFingerprint(bytes))) << bytes;
        }
}

TEST(CutAnywhere, Utf8ValidityIsTheWholes)
{
    for (const std::string& bytes :
         {std::string("a\xD0\x9F\xE2\x84\x96\xF0\x9F\x98\x80z"), std::string("\xD0\x9F\xD0"),
          std::string("\xE2\x84\xD0\x9F"), std::string("\xC0\xAF"), std::string("\x9F\xD0\x9F"),
          std::string("\xED\xA0\x80"), std::string("\xF0\x9F\x98\x80\x80")})
    {
        for (size_t cut = 0; cut <= bytes.size(); ++cut)
            for (size_t second = cut; second <= bytes.size(); ++second)
            {
                text::CUtf8Validator validator;
                validator.Feed(std::string_view(bytes).substr(0, cut));
                validator.Feed(std::string_view(bytes).substr(cut, second - cut));
                validator.Feed(std::string_view(bytes).substr(second));
                EXPECT_EQ(validator.IsValid(), text::IsValidUtf8(bytes))
                    << testing::PrintToString(bytes) << " cut at " << cut << ", " << second;
            }
    }
}

struct FixCase
{
    const char* name;
    std::string serialized;
    xml::FileForm form;
    std::wstring text; // what the DOM holds beyond ASCII
    std::string expected;
};

class FixFileFormCases : public testing::TestWithParam<FixCase>
{
};

TEST_P(FixFileFormCases, Gives)
{
    const FixCase& c = GetParam();
    const std::string fixed = xml::FixFileForm(c.serialized, c.form, [&c] { return c.text; });
    EXPECT_EQ(fixed, c.expected);
    EXPECT_TRUE(xml::IsFixedFormOf(fixed, xml::TakeFingerprint(c.serialized)));
}

const std::string kDecl1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
const xml::FileForm kBomCrLf{true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Files, FixFileFormCases,
    testing::Values(
        // Windows-1251 that is valid UTF-8 as well: neither relabelled nor
        // given a BOM, which would make it UTF-8 to every reader.
        FixCase{"Windows1251AlsoUtf8", kDecl1251 + "<a>\xC4\xA8</a>\n", kBomCrLf, L"ДЁ",
                kDecl1251.substr(0, kDecl1251.size() - 1) + "\r\n<a>\xC4\xA8</a>\r\n"},
        FixCase{"Utf8UnderAnotherName", kDecl1251 + "<a>ДЁ</a>\n", kBomCrLf, L"ДЁ",
                "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>ДЁ</a>\r\n"},
        FixCase{"AsciiUnderAnotherName", kDecl1251 + "<a>x</a>\n", kBomCrLf, L"",
                "\xEF\xBB\xBF" + kDecl1251.substr(0, kDecl1251.size() - 1) + "\r\n<a>x</a>\r\n"},
        FixCase{"Utf8", "<?xml version=\"1.0\"?>\n<a>Путь</a>\n", xml::FileForm{true, false, false},
                L"Путь", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a>Путь</a>"},
        FixCase{"Utf16Untouched", std::string("\xFF\xFE<\0a\0/\0>\0\n\0", 12), kBomCrLf, L"",
                std::string("\xFF\xFE<\0a\0/\0>\0\n\0", 12)}),
    [](const auto& info) { return info.param.name; });

} // namespace
