#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "../common/TestDocuments.h"
#include "../common/TempFolder.h"
#include "../common/Wine.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace
{

const char kSettings[] = "<Zorvan><Settings><Nick/><Server/></Settings><Share/></Zorvan>";
const char kFullInterface[] =
    "<Caption>c</Caption><OnWhiteText1>t</OnWhiteText1><OnWhiteText2>t</OnWhiteText2>"
    "<UseLocal>u</UseLocal><ShareDownloads>s</ShareDownloads><Next>n</Next><Brose>b</Brose>"
    "<NickFiled>n</NickFiled><IPHelp>i</IPHelp><IPFiled>i</IPFiled><NickHelp>n</NickHelp>"
    "<DownloadPath>d</DownloadPath>";

// Three hundred elements, each inside the last.
const std::string kTooDeep = []
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "<a>";
    for (int i = 0; i < 300; ++i)
        text += "</a>";
    return text;
}();

std::string Setup(const std::string& interfaceExtra, const std::string& rest = "")
{
    return "<tavik>\n<Interface>" + std::string(kFullInterface) + interfaceExtra +
           "</Interface>\n" + rest + "</tavik>\n";
}

struct CheckCase
{
    const char* name;
    const char* settings; // null: no Zorvan.xml
    std::string setup;    // "": no tavik.xml
    unsigned long exitCode;
    std::vector<const char*> findings; // each must stand on a line of the output
};

class Check : public testing::TestWithParam<CheckCase>
{
protected:
    Check() : m_install(testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    CTempFolder m_install;
};

TEST_P(Check, FindsWhatItMust)
{
    const CheckCase& c = GetParam();
    if (c.settings)
    {
        ASSERT_TRUE(m_install.Write("Zorvan.xml", c.settings));
    }
    if (!c.setup.empty())
    {
        ASSERT_TRUE(m_install.Write("tavik.xml", c.setup));
    }
    const ConsoleRun run = RunConsole(TavikCliPath(), L"check", text::Utf8ToWide(m_install.Path()));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    for (const char* finding : c.findings)
        EXPECT_NE(run.out.find(finding), std::string::npos) << finding << "\nin:\n" << run.out;
    const size_t last = run.out.rfind('\n', run.out.size() - 2);
    const std::string counts = run.out.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_NE(counts.find(" error"), std::string::npos) << "the counts come last: " << counts;
    EXPECT_NE(counts.find(" note"), std::string::npos) << "the counts come last: " << counts;
}

INSTANTIATE_TEST_SUITE_P(
    Packages, Check,
    testing::Values(
        CheckCase{"Clean", kSettings, Setup(""), 0, {"0 errors, 0 warnings, 0 notes\n"}},
        CheckCase{"NoSetupFile",
                  kSettings,
                  "",
                  0,
                  {"tavik.xml: note: none: the window shows its built-in Russian texts"}},
        CheckCase{"NoSettingsFile",
                  nullptr,
                  Setup(""),
                  2,
                  {"Zorvan.xml: error: missing: tavik would refuse to start"}},
        CheckCase{"MalformedSettingsFileWithPosition",
                  "<Zorvan>\n<Settings>\n</Zorvan>",
                  Setup(""),
                  2,
                  {"Zorvan.xml:2:", ": error: ", "tavik would refuse to start"}},
        CheckCase{"SettingsFileWithADtd",
                  "<!DOCTYPE Zorvan><Zorvan><Settings/></Zorvan>",
                  Setup(""),
                  2,
                  {"Zorvan.xml: error: it has a DTD"}},
        CheckCase{"NoSettingsSection",
                  "<Zorvan>\n  <Client><Settings/></Client>\n</Zorvan>",
                  Setup(""),
                  2,
                  {"Zorvan.xml:1:", "error: no 'Settings' under the root 'Zorvan'"}},
        CheckCase{"NoServer",
                  "<Zorvan><Settings><Nick/></Settings></Zorvan>",
                  Setup(""),
                  1,
                  {"warning: no 'Server' in Settings: the address would not be written"}},
        CheckCase{"NoExternalIpForVkx",
                  kSettings,
                  Setup("", "<Settings><ClientMode>VKX</ClientMode></Settings>"),
                  1,
                  {"note: ClientMode 'VKX': the address goes into ExternalIp",
                   "warning: no 'ExternalIp' in Settings"}},
        CheckCase{"EncodingThatIsNotTheBytes",
                  "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Zorvan><Settings><Nick>Ёж"
                  "</Nick><Server/></Settings></Zorvan>",
                  Setup(""),
                  1,
                  {"warning: declares windows-1251 but its bytes are UTF-8"}},
        CheckCase{"MalformedSetupFile",
                  kSettings,
                  "<tavik><Interface></tavik>",
                  2,
                  {"tavik.xml:1:", "error: ", "built-in Russian texts"}},
        CheckCase{"SetupFileWithADtd",
                  kSettings,
                  "<!DOCTYPE tavik><tavik/>",
                  2,
                  {"tavik.xml: error: it has a DTD"}},
        CheckCase{"SetupFileWithAnExternalEntity",
                  kSettings,
                  "<!DOCTYPE tavik [<!ENTITY z SYSTEM \"Zorvan.xml\">]><tavik>&z;</tavik>",
                  2,
                  {"tavik.xml: error: it has a DTD"}},
        CheckCase{"SettingsFileNestedTooDeep",
                  kTooDeep.c_str(),
                  Setup(""),
                  2,
                  {"Zorvan.xml: error: its elements are nested deeper than 256 levels"}},
        CheckCase{"MisspeltElements",
                  kSettings,
                  "<tavik>\n<Interface>\n<caption>c</caption>\n<Browse>b</Browse>\n"
                  "<NickField>n</NickField>\n</Interface>\n</tavik>",
                  1,
                  {"tavik.xml:3:",
                   "unknown element 'caption' in Interface, ignored; did you mean 'Caption'?",
                   "tavik.xml:4:", "'Browse' in Interface, ignored; did you mean 'Brose'?",
                   "tavik.xml:5:", "'NickField' in Interface, ignored; did you mean 'NickFiled'?",
                   "no 'Caption' in Interface: the window title will be empty",
                   "no 'DownloadPath' in Interface: the download folder prompt will be empty"}},
        CheckCase{"UnknownAndTooDeepSections",
                  kSettings,
                  Setup("", "<Setup>\n<Settings><ClientMode>x</ClientMode></Settings>\n</Setup>\n"
                            "<Intreface/>\n"),
                  1,
                  {"unknown section 'Setup', ignored", "section 'Settings' is one level too deep",
                   "unknown section 'Intreface', ignored; did you mean 'Interface'?"}},
        CheckCase{"ElementTwice",
                  kSettings,
                  Setup("<Next>again</Next>"),
                  1,
                  {"warning: second 'Next': tavik reads only the first"}},
        CheckCase{"FlagsAndModesExplained",
                  kSettings,
                  Setup("", "<PreSettings><DefDownloads>C:\\dl\\</DefDownloads>"
                            "<DefShareDownloads>yes</DefShareDownloads><DefUseLocal>0"
                            "</DefUseLocal></PreSettings><Settings><Description>segm</Description>"
                            "<ClientMode>vkx</ClientMode></Settings>"),
                  0,
                  {"note: DefShareDownloads 'yes' is taken as 1 (on): only 0 turns it off",
                   "Segm and IP are told apart by case",
                   "the address goes into Server (only VKX, in capitals, means ExternalIp)"}},
        CheckCase{"TextTooWideForItsControl",
                  kSettings,
                  "<tavik><Interface><Caption>c</Caption><OnWhiteText1>t</OnWhiteText1>"
                  "<OnWhiteText2>t</OnWhiteText2><UseLocal>Use the Russian interface of the "
                  "client program</UseLocal><ShareDownloads>s</ShareDownloads><Next>n</Next>"
                  "<Brose>Browse for the folder</Brose><NickFiled>n</NickFiled><IPHelp>i"
                  "</IPHelp><IPFiled>i</IPFiled><NickHelp>n</NickHelp><DownloadPath>d"
                  "</DownloadPath></Interface></tavik>",
                  1,
                  {"warning: the text of 'UseLocal' is ", "-pixel control at 96 DPI",
                   "warning: the text of 'Brose' is "}},
        CheckCase{"HeaderLineUnderThePicture",
                  kSettings,
                  "<tavik><Interface><Caption>c</Caption><OnWhiteText1>Zorvan client settings for "
                  "the whole "
                  "family, version two, for everyone "
                  "everywhere</OnWhiteText1><OnWhiteText2>t</OnWhiteText2>"
                  "<UseLocal>u</UseLocal><ShareDownloads>s</ShareDownloads><Next>n</Next>"
                  "<Brose>b</Brose><NickFiled>n</NickFiled><IPHelp>i</IPHelp><IPFiled>i"
                  "</IPFiled><NickHelp>n</NickHelp><DownloadPath>d</DownloadPath></Interface>"
                  "</tavik>",
                  1,
                  {"warning: the header line 'OnWhiteText1' is ", "fit before the picture"}},
        CheckCase{"FolderThePickerWouldRefuse",
                  kSettings,
                  Setup("", "<PreSettings><DefDownloads>downloads\\</DefDownloads></PreSettings>"),
                  1,
                  {"warning: DefDownloads 'downloads\\' is not a folder the folder picker"}}),
    [](const auto& info) { return info.param.name; });

// An entity bomb in a package's tavik.xml is refused for its DTD, and its
// entities are never expanded: the check stays as small as for any file.
TEST(CheckEntityBomb, IsReportedAsADtdAndStaysSmall)
{
    CTempFolder install("EntityBomb");
    ASSERT_TRUE(install.Write("Zorvan.xml", kSettings));
    const std::string bomb = EntityBomb("tavik", "<Interface><Caption>&a9;</Caption></Interface>");
    ASSERT_TRUE(install.Write("tavik.xml", bomb));
    const ConsoleRun run = RunConsole(TavikCliPath(), L"check", text::Utf8ToWide(install.Path()));
    EXPECT_EQ(run.exitCode, 2u) << run.out;
    EXPECT_EQ(run.out.rfind("tavik.xml:", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" error: it has a DTD"), std::string::npos) << run.out;
    // A billion expanded "lol"s would take gigabytes. Wine tells a peak of a
    // process that has ended only now and then (never a sure one); Windows
    // always does.
    if (IsWine() || run.peakMemory == 0)
        GTEST_SKIP() << "the memory bound: this platform tells no sure peak of a process that "
                        "ended (the refusal above was checked)";
    EXPECT_LT(run.peakMemory, 200u * 1024 * 1024);
}

// The shipped examples: English and Russian clean, the broken one with its findings.
struct ExampleCase
{
    const char* folder;
    unsigned long exitCode;
    const char* lastLine;
};

class CheckExample : public testing::TestWithParam<ExampleCase>
{
};

TEST_P(CheckExample, GivesItsFindings)
{
    const ConsoleRun run =
        RunConsole(TavikCliPath(), std::wstring(L"check ") + text::Utf8ToWide(GetParam().folder),
                   SourcePath("examples"));
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out;
    EXPECT_NE(run.out.find(GetParam().lastLine), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Examples, CheckExample,
                         testing::Values(ExampleCase{"en", 0, "0 errors, 0 warnings, 2 notes\n"},
                                         ExampleCase{"ru", 0, "0 errors, 0 warnings, 2 notes\n"},
                                         ExampleCase{"broken", 1, " warnings, 3 notes\n"}),
                         [](const auto& info) { return std::string(info.param.folder); });

// A snapshot of every file below a folder: name, size and write time.
std::vector<std::wstring> Listing(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do
    {
        if (data.cFileName[0] == L'.')
            continue;
        files.push_back(std::wstring(data.cFileName) + L":" + std::to_wstring(data.nFileSizeLow) +
                        L":" + std::to_wstring(data.ftLastWriteTime.dwLowDateTime));
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return files;
}

TEST(CheckWrites, Nothing)
{
    CTempFolder install("CheckWritesNothing");
    ASSERT_TRUE(install.Write("Zorvan.xml", "<Zorvan><Settings/></Zorvan>"));
    ASSERT_TRUE(
        install.Write("tavik.xml", "<tavik><Interface><Caption>c</Caption></Interface></tavik>"));
    ASSERT_TRUE(install.Write("Zorvan.xml.0badf00d.tmp", "a stale temporary file"));
    const std::wstring folder = text::Utf8ToWide(install.Path());
    const auto before = Listing(folder);
    ::Sleep(20);
    const ConsoleRun run = RunConsole(TavikCliPath(), L"check", folder);
    EXPECT_EQ(run.exitCode, 1u) << run.out;
    EXPECT_EQ(Listing(folder), before);
}

} // namespace

namespace
{

// A path every user of the machine gets from the package, under a folder in
// which anyone may make the missing level first (Wine shows the host's /tmp
// so), is warned about where it stands; the same path under a folder only
// its owner may change is not.
struct ClaimableCase
{
    const char* name;
    const char* file;    // the file holding the path
    const char* element; // the element that names it
    const char* before;  // the file's text before the path
    const char* after;   // and after it
};

const ClaimableCase kClaimableCases[] = {
    {"DefDownloads", "tavik.xml", "DefDownloads",
     "<tavik><PreSettings><DefDownloads>", "</DefDownloads></PreSettings></tavik>"},
    {"DownloadDirectory", "Zorvan.xml", "DownloadDirectory",
     "<Zorvan><Settings><Nick/><Server/><DownloadDirectory>",
     "</DownloadDirectory></Settings></Zorvan>"},
    {"LanguageFile", "Zorvan.xml", "LanguageFile",
     "<Zorvan><Settings><Nick/><Server/><LanguageFile>", "russian.xml</LanguageFile></Settings></Zorvan>"},
};

void PrintTo(const ClaimableCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckClaimable : public testing::TestWithParam<ClaimableCase>
{
};

TEST_P(CheckClaimable, WarnsWhereOthersMayMakeTheFolderFirst)
{
    const ClaimableCase& c = GetParam();
    if (!OpenHostFolderAtHand())
        GTEST_SKIP() << "needs Wine's view of the host's /tmp; on Windows, real ACLs decide";
    CTempFolder install(std::string("Claimable") + c.name);
    const std::string open = "Z:\\tmp\\tavik-claimable-" + std::to_string(::GetTickCount64()) +
                             "\\Zorvan\\";
    const std::string own = install.Path() + "\\Zorvan\\";
    const std::string other = std::string(c.file) == "tavik.xml" ? "Zorvan.xml" : "tavik.xml";
    ASSERT_TRUE(install.Write(other, other == "Zorvan.xml" ? kSettings : "<tavik/>"));
    for (const std::string& path : {open, own})
    {
        ASSERT_TRUE(install.Write(c.file, c.before + path + c.after));
        const ConsoleRun run =
            RunConsole(TavikCliPath(), L"check", text::Utf8ToWide(install.Path()));
        const std::string warning = std::string("warning: ") + c.element + " '" + path;
        if (path == open)
        {
            EXPECT_EQ(run.exitCode, 1u) << run.out;
            EXPECT_NE(run.out.find(warning), std::string::npos) << run.out;
            EXPECT_NE(run.out.find("'Z:\\tmp' has the entry"), std::string::npos) << run.out;
        }
        else
            EXPECT_EQ(run.out.find(warning), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, CheckClaimable, testing::ValuesIn(kClaimableCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
