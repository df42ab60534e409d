// The window's values on their way to the NSIS setup's elevated half: each
// comes back whole, whatever NSIS's or GetOptions' parsing would read in
// it, and a word the setup did not write is refused rather than guessed at.
#include "setupfolder/WindowValues.h"

#include <gtest/gtest.h>

namespace
{

using Values = std::vector<std::wstring>;

const Values kRoundTrips[] = {
    {L"", L"", L"", L"", L""},
    {L"Alice", L"192.168.0.7", L"D:\\Downloads\\", L"1", L"ru"},
    {L"Al \"x\" 'y' `z`", L"none", L"C:\\Мои загрузки", L"0", L"en"},
    // A switch inside a value stays inside it.
    {L"x /D=C:\\ /S", L"", L"/NICK=Eve", L"", L""},
    {L"100% | 50%", L"", L"", L"", L""},
    {L"tab\there\r\nline", L"", L"", L"", L""},
};

TEST(WindowValues, EveryValueComesBackWhole)
{
    for (const Values& values : kRoundTrips)
    {
        const std::wstring encoded = EncodeWindowValues(values);
        for (const wchar_t c : encoded)
            EXPECT_TRUE(c > 0x20 && c != L'"' && c != L'\'' && c != L'`' && c != L'/')
                << "a character the command line parses: " << int(c);
        EXPECT_EQ(DecodeWindowValues(encoded), std::optional<Values>(values));
    }
}

TEST(WindowValues, AWordNotWrittenByTheSetupIsRefused)
{
    const wchar_t* const refused[] = {
        L"",                  // one field, not five
        L"a|b|c|d",           // four
        L"a|b|c|d|e|f",       // six
        L"a%4|b|c|d|e",       // a cut escape
        L"a%zz|b|c|d|e",      // not hexadecimal
        L"a|b|c|d|e%",        // an escape at the end
        L"a b|c|d|e|f",       // a blank never written as itself
        L"a/b|c|d|e|f",       // nor a slash
    };
    for (const wchar_t* word : refused)
        EXPECT_FALSE(DecodeWindowValues(word)) << testing::PrintToString(std::wstring(word));
}

} // namespace
