// Both programs carry the number of the file VERSION in their version
// resources, each under its own name, and tavikcli tells it.
#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "file/WholeFile.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <sstream>
#include <vector>

namespace
{

// The file VERSION of the sources, without its line end.
std::string SourcesVersion()
{
    std::string bytes = ReadSourceFile("VERSION");
    bytes.erase(bytes.find_last_not_of(" \r\n") + 1);
    return bytes;
}

TEST(Version, TavikcliTellsTheNumberOfTheSources)
{
    const std::string version = SourcesVersion();
    ASSERT_FALSE(version.empty());
    const ConsoleRun run = RunConsole(TavikCliPath(), L"--version", L"C:\\");
    EXPECT_EQ(run.exitCode, 0u);
    // Bytes are compared, so a line ended with "\r\n" would fail here.
    EXPECT_EQ(run.out, "tavikcli " + version + "\n");
    EXPECT_EQ(run.err, "");
}

struct ProgramCase
{
    // Also the text expected under InternalName and OriginalFilename, extension included.
    const wchar_t* file;
    const wchar_t* description;
};

class VersionResource : public testing::TestWithParam<ProgramCase>
{
};

// Works on its own copy, so the caller's text keeps its case for the messages. Through it the word
// search below finds "Setup" as "setup".
std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

TEST_P(VersionResource, NamesTheProgramWithTheNumberOfTheSources)
{
    const ProgramCase& c = GetParam();
    const std::wstring version = text::Utf8ToWide(SourcesVersion());
    unsigned numbers[4] = {};
    wchar_t dot = 0;
    std::wistringstream(version) >> numbers[0] >> dot >> numbers[1] >> dot >> numbers[2] >> dot >>
        numbers[3];

    const std::wstring path = BuiltProgram(c.file);
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<BYTE> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    // VerQueryValueW hands out pointers into info, not copies, so info must stay alive and
    // unchanged while fixed, translation and value are in use.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, numbers[0] << 16 | numbers[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, numbers[2] << 16 | numbers[3]);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileFlags, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes: one pair of language and code page takes 4, a second language would
    // make it 8.
    ASSERT_EQ(length, 2 * sizeof(WORD)) << "one language";
    EXPECT_EQ(translation[0], 0x409);
    EXPECT_EQ(translation[1], 1252);

    const struct
    {
        const wchar_t* key;
        std::wstring value; // empty: any text but none
    } strings[] = {
        {L"CompanyName", L""},      {L"FileDescription", c.description},
        {L"FileVersion", version},  {L"InternalName", c.file},
        {L"LegalCopyright", L""},   {L"OriginalFilename", c.file},
        {L"ProductName", L"tavik"}, {L"ProductVersion", version},
    };
    for (const auto& s : strings)
    {
        wchar_t* value = nullptr;
        // The block's name is the pair checked above, in hexadecimal: language 0x409 as 0409, code
        // page 1252 as 04e4.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904e4\\") + s.key;
        // Has to be an ASSERT: a missing string leaves value null, and the copy below would read
        // through it.
        ASSERT_TRUE(
            ::VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            << text::WideToUtf8(s.key);
        const std::wstring text = value;
        if (s.value.empty())
            EXPECT_FALSE(text.empty()) << text::WideToUtf8(s.key);
        else
            EXPECT_EQ(text, s.value) << text::WideToUtf8(s.key);
        // Windows takes a 32-bit program with one of these words for an
        // installer and asks to elevate it.
        for (const wchar_t* word : {L"setup", L"install", L"update", L"patch"})
            EXPECT_EQ(Lower(text).find(word), std::wstring::npos)
                << text::WideToUtf8(s.key) << ": " << text::WideToUtf8(text);
    }
}

// The names go by position: index 0 is "tavik", any other "tavikcli". A third program needs a name
// of its own here, since gtest wants them unique.
INSTANTIATE_TEST_SUITE_P(Programs, VersionResource,
                         testing::Values(ProgramCase{L"tavik.exe", L"Zorvan client settings"},
                                         ProgramCase{L"tavikcli.exe",
                                                     L"Zorvan client settings, console companion"}),
                         [](const auto& info) { return info.index == 0 ? "tavik" : "tavikcli"; });

} // namespace
