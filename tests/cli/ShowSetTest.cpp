// tavikcli show and set, run as an administrator runs them on a configured
// installation: what show reads and prints, and that set changes only what
// it is given.
#include "../common/ConsoleRun.h"
#include "../common/Json.h"
#include "../common/ResolverAddresses.h"
#include "../common/SourceFiles.h"
#include "../common/TempFolder.h"
#include "../common/TestDocuments.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace
{

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string WithFolder(std::string text, const std::string& folder)
{
    for (size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, folder);
    return text;
}

ConsoleRun RunCli(const CTempFolder& folder, const std::wstring& arguments)
{
    return RunConsole(TavikCliPath(), arguments, text::Utf8ToWide(folder.Path()));
}

// The test tool itself: what a strict reader refuses, it refuses.
TEST(JsonReader, RefusesWhatScriptsRefuse)
{
    for (const char* bad :
         {"", "{", "{\"a\": 1,}", "{\"a\": 1} x", "{\"a\" 1}", "{'a': 1}", "[\"tab\there\"]",
          "[\"\\x\"]", "[\"\\ud800\"]", "{\"a\": 1, \"a\": 2}", "[01]", "[nul]"})
    {
        JsonValue value;
        std::string error;
        EXPECT_FALSE(ParseJson(bad, value, error)) << bad;
    }
    JsonValue value;
    std::string error;
    ASSERT_TRUE(
        ParseJson(" {\"a\": [true, null, -1.5e2, \"\\u0416\\ud83d\\ude00\\\"\"]}\n", value, error))
        << error;
    const JsonValue& items = value.members["a"];
    ASSERT_EQ(items.items.size(), 4u);
    EXPECT_EQ(items.items[2].number, -150);
    EXPECT_EQ(items.items[3].text, "\xD0\x96\xF0\x9F\x98\x80\"");
}

// What show says, one value a member; null: the member is null and the
// line says why.
struct ShowCase
{
    const char* name;
    const char* example;   // the package copied from examples/, or null for settings
    const char* settings;  // Zorvan.xml in place of the example's; "@" is the folder
    const wchar_t* before; // apply's arguments, run first; null for none
    const char* nick;
    const char* address;
    const char* folder;
    bool shared;
    const char* language;
    const char* missingLines; // the lines for null members, in their order
};

void PrintTo(const ShowCase& c, std::ostream* os)
{
    *os << c.name;
}

class Show : public testing::TestWithParam<ShowCase>
{
protected:
    Show() : m_install(testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    CTempFolder m_install;
};

std::string ExpectedLines(const ShowCase& c)
{
    std::string missing = c.missingLines ? c.missingLines : "";
    auto line = [&](const char* label, const char* value)
    {
        if (value)
            return std::string(label) + ": " + value + "\n";
        const size_t end = missing.find('\n');
        std::string said = missing.substr(0, end + 1);
        missing.erase(0, end + 1);
        return std::string(label) + ": " + said;
    };
    // One after the other: each missing value takes the next line said.
    std::string lines = line("nick", c.nick);
    lines += line("address", c.address);
    lines += line("download folder", c.folder);
    lines += std::string("shared: ") + (c.shared ? "yes" : "no") + "\n";
    return lines + line("language", c.language);
}

void ExpectString(const JsonValue& object, const char* key, const char* expected)
{
    const auto found = object.members.find(key);
    ASSERT_NE(found, object.members.end()) << key;
    if (!expected)
        EXPECT_EQ(found->second.kind, JsonValue::Null) << key;
    else
    {
        EXPECT_EQ(found->second.kind, JsonValue::String) << key;
        EXPECT_EQ(found->second.text, expected) << key;
    }
}

TEST_P(Show, PrintsLinesAndOneJsonObject)
{
    const ShowCase& c = GetParam();
    if (c.example)
    {
        for (const char* file : {"Zorvan.xml", "tavik.xml"})
        {
            ASSERT_TRUE(m_install.Write(
                file, ReadSourceFile(std::string("examples/") + c.example + "/" + file)));
        }
    }
    if (c.settings)
    {
        ASSERT_TRUE(m_install.Write("Zorvan.xml", WithFolder(c.settings, m_install.Path())));
    }
    if (c.before)
    {
        const ConsoleRun apply = RunCli(m_install, c.before);
        ASSERT_EQ(apply.exitCode, 0u) << apply.err;
    }
    std::string before;
    ASSERT_TRUE(m_install.Read("Zorvan.xml", before));
    const int files = m_install.FileCount();

    const ConsoleRun lines = RunCli(m_install, L"show");
    EXPECT_EQ(lines.exitCode, 0u) << lines.err;
    EXPECT_EQ(lines.err, "");
    EXPECT_EQ(lines.out, WithFolder(ExpectedLines(c), m_install.Path()));

    const ConsoleRun json = RunCli(m_install, L"show . --json");
    EXPECT_EQ(json.exitCode, 0u) << json.err;
    EXPECT_EQ(json.err, "");
    // ASCII only: PowerShell reads a program's output in the console's code
    // page, which is not UTF-8.
    EXPECT_TRUE(std::all_of(json.out.begin(), json.out.end(),
                            [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        << json.out;
    JsonValue object;
    std::string error;
    ASSERT_TRUE(ParseJson(json.out, object, error)) << error << "\n" << json.out;
    ASSERT_EQ(object.kind, JsonValue::Object);
    EXPECT_EQ(object.order, (std::vector<std::string>{"nick", "address", "downloadFolder", "shared",
                                                      "language"}));
    ExpectString(object, "nick", c.nick);
    ExpectString(object, "address", c.address);
    ExpectString(object, "downloadFolder", c.folder);
    ExpectString(object, "language", c.language);
    EXPECT_EQ(object.members["shared"].kind, JsonValue::Boolean);
    EXPECT_EQ(object.members["shared"].boolean, c.shared);

    std::string after;
    ASSERT_TRUE(m_install.Read("Zorvan.xml", after));
    EXPECT_EQ(after, before) << "show writes nothing";
    EXPECT_EQ(m_install.FileCount(), files);
}

// Characters JSON must escape, one beyond 16 bits among them, and values
// the file does not hold.
const char kOddValues[] = "<Zorvan><Settings><Nick>a\"b\\c&#9;d Жук &#x1F600;</Nick>"
                          "<Server>1.2.3.4</Server><LanguageFile>@\\german.xml</LanguageFile>"
                          "</Settings><Share><Directory Virtual=\"Downloads\"/></Share></Zorvan>";

INSTANTIATE_TEST_SUITE_P(
    Runs, Show,
    testing::Values(
        // As shipped: no folder and no language file, which the setup writes.
        ShowCase{"English", "en", nullptr, nullptr, "Newbie", "0.0.0.0", "", false, nullptr,
                 "(LanguageFile names no file yet)\n"},
        ShowCase{"Russian", "ru", nullptr, nullptr, "Newbie", "0.0.0.0", "", false, nullptr,
                 "(LanguageFile names no file yet)\n"},
        // The address from ExternalIp, as the package's client mode says.
        ShowCase{"EnglishAfterApply", "en", nullptr,
                 L"apply --nick=Bob --ip=10.1.2.3 --folder=D:\\Загрузки\\ --share --language=en",
                 "Bob", "10.1.2.3", "D:\\Загрузки\\", true, "en", nullptr},
        ShowCase{"RussianAfterApply", "ru", nullptr,
                 L"apply --nick=Bob --ip=10.1.2.3 --folder=D:\\Загрузки\\ --share", "Bob",
                 "10.1.2.3", "D:\\Загрузки\\", true, "ru", nullptr},
        ShowCase{"OddValues", nullptr, kOddValues, nullptr,
                 "a\"b\\c\td \xD0\x96\xD1\x83\xD0\xBA \xF0\x9F\x98\x80", "1.2.3.4", nullptr, false,
                 nullptr,
                 "(no DownloadDirectory in Settings)\n(@\\german.xml is neither language's "
                 "file)\n"}),
    [](const auto& info) { return info.param.name; });

// A file tavik cannot load: exit 1 and check's words, nothing on standard
// output for a script to take as values.
struct ShowRefusal
{
    const char* name;
    const char* settings; // null: none
    const char* setup;    // null: none
    const char* message;
};

class ShowRefused : public testing::TestWithParam<ShowRefusal>
{
};

TEST_P(ShowRefused, ExitsOneWithTheCause)
{
    const ShowRefusal& c = GetParam();
    CTempFolder install(c.name);
    if (c.settings)
    {
        ASSERT_TRUE(install.Write("Zorvan.xml", c.settings));
    }
    if (c.setup)
    {
        ASSERT_TRUE(install.Write("tavik.xml", c.setup));
    }
    const ConsoleRun run = RunCli(install, L"show --json");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ShowRefused,
    testing::Values(
        ShowRefusal{"NoFile", nullptr, nullptr,
                    "Zorvan.xml: error: missing: tavik would refuse to start"},
        ShowRefusal{"Malformed", "<Zorvan>\n<Settings></Zorvan>", nullptr,
                    "error: not well-formed"},
        ShowRefusal{"WithADtd", "<!DOCTYPE Zorvan [<!ENTITY a \"b\">]><Zorvan/>", nullptr,
                    "error: it has a DTD (<!DOCTYPE>), which tavik refuses: tavik would refuse "
                    "to start"},
        // Where the address is read from depends on the package's file.
        ShowRefusal{"RefusedPackage", "<Zorvan><Settings/></Zorvan>", "<tavik><Settings></tavik>",
                    "tavik.xml, the package's setup file, cannot be used"}),
    [](const auto& info) { return info.param.name; });

// Not even what a killed save left: show only reads.
TEST(ShowReadsOnly, LeavesAKilledSavesFiles)
{
    CTempFolder install("ShowLeftovers");
    ASSERT_TRUE(install.Write("Zorvan.xml", "<Zorvan><Settings/></Zorvan>"));
    const std::string leftover = SaveFileName(0xFFFFFFF0, 1);
    ASSERT_TRUE(install.Write(leftover, "<Zorvan/>"));
    const ConsoleRun run = RunCli(install, L"show");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_TRUE(install.Exists(leftover));
    EXPECT_EQ(install.FileCount(), 2);
}

// A configured installation: a user's own shared folder beside the
// download folder, and another folder shared as "Downloads" by hand.
const std::string kBase = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zorvan>\n"
                          "  <Settings>\n"
                          "    <Nick>ann</Nick>\n"
                          "    <Description>3</Description>\n"
                          "    <DownloadDirectory>D:\\dl\\</DownloadDirectory>\n"
                          "    <Server>10.1.3.4</Server>\n"
                          "    <LanguageFile>@\\russian.xml</LanguageFile>\n"
                          "    <MaxUploads>4</MaxUploads>\n"
                          "  </Settings>\n"
                          "  <Share>\n"
                          "    <Directory Virtual=\"Music\">D:\\dl\\</Directory>\n"
                          "    <Directory Virtual=\"Downloads\">E:\\old\\</Directory>\n"
                          "  </Share>\n"
                          "</Zorvan>\n";
const std::string kSharedLine = "    <Directory Virtual=\"Downloads\">D:\\dl\\</Directory>\n";
// The same with the download folder shared, as a text editor would write it.
const std::string kShared = Replaced(kBase, "  </Share>", kSharedLine + "  </Share>");
// The third number of the address is the description; Server takes it.
const char kPackage[] = "<tavik><Settings><Description>Segm</Description></Settings></tavik>";

struct SetCase
{
    const char* name;
    std::string settings; // Zorvan.xml; "" for none; "@" is the folder
    const wchar_t* arguments;
    int runs; // the same command, run this often; the last run is looked at
    unsigned long exitCode;
    const char* said;     // in standard output (0) or standard error, or null
    std::string expected; // Zorvan.xml afterwards; "": as it was
};

void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << c.name;
}

class Set : public testing::TestWithParam<SetCase>
{
protected:
    Set() : m_install(testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    CTempFolder m_install;
};

TEST_P(Set, ChangesOnlyWhatItIsGiven)
{
    const SetCase& c = GetParam();
    const std::string settings = WithFolder(c.settings, m_install.Path());
    if (!c.settings.empty())
    {
        ASSERT_TRUE(m_install.Write("Zorvan.xml", settings));
    }
    ASSERT_TRUE(m_install.Write("tavik.xml", kPackage));
    ConsoleRun run;
    for (int i = 0; i < c.runs; ++i)
        run = RunCli(m_install, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    const std::string& said = c.exitCode == 0 ? run.out : run.err;
    if (c.said)
    {
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    if (c.exitCode != 0)
    {
        EXPECT_EQ(run.out, "");
    }
    std::string after;
    if (!c.settings.empty())
    {
        ASSERT_TRUE(m_install.Read("Zorvan.xml", after));
        EXPECT_EQ(after, c.expected.empty() ? settings : WithFolder(c.expected, m_install.Path()));
    }
    EXPECT_EQ(m_install.FileCount(), c.settings.empty() ? 1 : 2) << "no file beside them";
}

const std::string kNewbie = Replaced(kBase, "<Nick>ann", "<Nick>Newbie");

INSTANTIATE_TEST_SUITE_P(
    Runs, Set,
    testing::Values(
        // Each value alone: the rest byte for byte.
        SetCase{"NickAlone", kBase, L"set --nick=bob", 1, 0,
                "written: ", Replaced(kBase, "<Nick>ann", "<Nick>bob")},
        SetCase{"AddressAloneWithItsDescription", kBase, L"set --ip=10.1.7.8", 1, 0, nullptr,
                Replaced(Replaced(kBase, "<Description>3", "<Description>7"), "<Server>10.1.3.4",
                         "<Server>10.1.7.8")},
        SetCase{"FolderAlone", kBase, L"set --folder=F:\\new\\", 1, 0, nullptr,
                Replaced(kBase, "<DownloadDirectory>D:\\dl\\", "<DownloadDirectory>F:\\new\\")},
        SetCase{"LanguageAlone", kBase, L"set --language=en", 1, 0, nullptr,
                Replaced(kBase, "@\\russian.xml", "@\\english.xml")},
        // A value not given is not checked: the placeholder nick stays.
        SetCase{"PlaceholderNickLeftAsItIs", kNewbie, L"set --language=en", 1, 0, nullptr,
                Replaced(kNewbie, "@\\russian.xml", "@\\english.xml")},
        // Sharing is one entry for the download folder.
        SetCase{"ShareAddsTheEntry", kBase, L"set --share", 1, 0, nullptr,
                Replaced(kBase, "<Share>\n",
                         "<Share><Directory Virtual=\"Downloads\">D:\\dl\\</Directory>\n")},
        SetCase{"ShareTwiceOneEntry", kBase, L"set --share", 2, 0, "unchanged: ",
                Replaced(kBase, "<Share>\n",
                         "<Share><Directory Virtual=\"Downloads\">D:\\dl\\</Directory>\n")},
        SetCase{"ShareWhereSharedInOtherLetters",
                Replaced(kShared, "\">D:\\dl\\</Directory>\n  <", "\">d:\\DL</Directory>\n  <"),
                L"set --share", 1, 0, "unchanged: ", ""},
        SetCase{"NoShareRemovesOnlyTheDownloadFoldersEntry", kShared, L"set --no-share", 1, 0,
                nullptr, kBase},
        SetCase{"NewFolderTakesTheEntryAlong", kShared, L"set --folder=F:\\new\\", 1, 0, nullptr,
                Replaced(Replaced(kShared, "<DownloadDirectory>D:\\dl\\",
                                  "<DownloadDirectory>F:\\new\\"),
                         kSharedLine,
                         "    <Directory Virtual=\"Downloads\">F:\\new\\</Directory>\n")},
        SetCase{"NewFolderSharedAlreadyDropsTheOldEntry", kShared, L"set --folder=E:\\old\\", 1, 0,
                nullptr,
                Replaced(Replaced(kShared, "<DownloadDirectory>D:\\dl\\",
                                  "<DownloadDirectory>E:\\old\\"),
                         kSharedLine, "")},
        SetCase{"TheSameValuesAgain", kShared,
                L"set --nick=ann --ip=10.1.3.4 --folder=D:\\dl\\ --share --language=ru", 1, 0,
                "unchanged: ", ""},
        SetCase{"DryRunListsAndWritesNothing", kBase, L"set --nick=bob --share --dry-run", 1, 0,
                "Settings/Nick: 'ann' → 'bob'\nShare/Directory: (new) → 'D:\\dl\\'\n"
                "dry run: nothing written\n",
                ""},
        SetCase{"DryRunOfARemoval", kShared, L"set --no-share --dry-run", 1, 0,
                "Share/Directory: 'D:\\dl\\' → (removed)\n", ""},
        // Refusals, with apply's exit codes, and nothing written.
        SetCase{"PlaceholderNickGiven", kBase, L"set --nick=Newbie", 1, 2, "Введите другой ник.",
                ""},
        SetCase{"CyrillicNick", kBase, L"set --nick=Боб", 1, 2, "ЛАТИНСКИМИ", ""},
        SetCase{"BadAddress", kBase, L"set --ip=10.1.x.8", 1, 2, "Введите другой ip.", ""},
        SetCase{"FolderWindowsCannotHave", kBase, L"set --folder=C:\\a<b", 1, 2,
                "is not a folder Windows can have", ""},
        SetCase{"ValuesFileIsApplysOnly", kBase, L"set --values=C:\\v.xml", 1, 2,
                "unknown option '--values=C:\\v.xml'", ""},
        SetCase{"ShareWithoutADownloadFolder", "<Zorvan><Settings/></Zorvan>", L"set --share", 1, 2,
                "no DownloadDirectory to share", ""},
        SetCase{"NoSettingsFile", "", L"set --nick=bob", 1, 1, "Немогу открыть файл с настройками",
                ""},
        SetCase{"NoSettingsSection", "<Zorvan/>", L"set --nick=bob", 1, 3, "нет раздела Settings",
                ""}),
    [](const auto& info) { return info.param.name; });

// --ip=auto is the address the window offers (the last the resolver gives
// for the machine's name, found here by the test itself), with its
// description, or no address on a machine without one: the same bytes as
// that address given by hand.
TEST(SetAuto, WritesTheAddressTheWindowOffers)
{
    const std::vector<std::string> addresses = ResolverAddresses();
    const std::wstring offered =
        addresses.empty() ? L"none" : text::Utf8ToWide(addresses.back());
    std::string written[2];
    const std::wstring commands[] = {L"set --ip=auto", L"set --ip=" + offered};
    for (int i = 0; i < 2; ++i)
    {
        CTempFolder install("SetAuto");
        ASSERT_TRUE(install.Write("Zorvan.xml", WithFolder(kBase, install.Path())));
        ASSERT_TRUE(install.Write("tavik.xml", kPackage));
        const ConsoleRun run = RunCli(install, commands[i]);
        EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
        ASSERT_TRUE(install.Read("Zorvan.xml", written[i]));
        for (size_t at; (at = written[i].find(install.Path())) != std::string::npos;)
            written[i].replace(at, install.Path().size(), "@");
    }
    EXPECT_EQ(written[0], written[1]) << text::WideToUtf8(offered);
    EXPECT_NE(written[0], kBase) << "nothing was written";
}

// Run on every boot by a deployment tool: a file that holds the values
// keeps its bytes and its times.
TEST(SetUnchanged, KeepsTheFilesTimes)
{
    CTempFolder install("SetUnchanged");
    ASSERT_TRUE(install.Write("Zorvan.xml", WithFolder(kShared, install.Path())));
    const std::wstring path = text::Utf8ToWide(install.PathOf("Zorvan.xml"));
    const FILETIME old{0x2D6B8000, 0x01C07385}; // 2001
    {
        HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(::SetFileTime(file, &old, &old, &old));
        ::CloseHandle(file);
    }
    const ConsoleRun run = RunCli(install, L"set --nick=ann --share");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "unchanged: " + install.PathOf("Zorvan.xml") + "\n");
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, old.dwLowDateTime);
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, old.dwHighDateTime);
    std::string after;
    ASSERT_TRUE(install.Read("Zorvan.xml", after));
    EXPECT_EQ(after, WithFolder(kShared, install.Path()));
}

} // namespace
