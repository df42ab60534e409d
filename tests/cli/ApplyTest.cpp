/*
 * Runs the command-line program as a process of its own on temporary folders and checks its exit
 * code, its messages and the bytes of Zorvan.xml afterwards. Two tables drive the bulk of it: one
 * gives apply its values as options, the other through a --values file; fixtures and single tests
 * cover dry runs, blocked saves, leftovers and the empty address. In these cases 1 means a
 * settings or setup file that cannot be used, 2 a refused argument or value, 3 settings that could
 * not be written. Each refused run in the tables must leave Zorvan.xml byte for byte as it was.
 */
#include "../common/ConsoleRun.h"
#include "../common/Obstacles.h"
#include "../common/TempFolder.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <ostream>
#include <string>

namespace
{

// The starting point of nearly every case. Settings has a Nick and a Server but no LanguageFile,
// DownloadDirectory or Description, so one run shows both replaced and added elements; the line
// ends and indentation show whether the layout survives.
const char kSettings[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zorvan>\n  <Settings>\n"
                         "    <Nick>old</Nick>\n    <Server>0.0.0.0</Server>\n  </Settings>\n"
                         "  <Share/>\n</Zorvan>\n";

// One run of apply: the files laid out beforehand, the command, and what must come of it. Null and
// "" differ for the two input files: null leaves the file out, "" writes an empty one, which has
// refusals of its own.
struct ApplyCase
{
    const char* name;
    const char* settings; // Zorvan.xml, or null for none
    const char* setup;    // tavik.xml, or null for none
    // Handed over as one raw command line. Folders ending in a backslash stand unquoted, since by
    // the usual Windows argument rules a backslash before a closing quote would escape the quote.
    const wchar_t* arguments;
    unsigned long exitCode;
    const char* message;  // in standard error, or null for none
    // A failing case and a dry run leave this null, which makes the test compare with settings
    // instead.
    const char* expected; // Zorvan.xml afterwards; null: as it was; "@" is the folder
};

class Apply : public testing::TestWithParam<ApplyCase>
{
protected:
    // gtest sets the current test before it builds the fixture, so its name can be read here and
    // names the folder after the case.
    Apply() : m_install(testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    CTempFolder m_install;
};

// Puts folder in place of each '@', so that "@\\english.xml" becomes the language file's path in
// this run's folder. The search starts from the front again after each replacement, so folder
// itself must hold no '@' or the loop would not end.
std::string WithFolder(std::string text, const std::string& folder)
{
    for (size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, folder);
    return text;
}

TEST_P(Apply, ExitsWritesAndSays)
{
    const ApplyCase& c = GetParam();
    // Checked against null and not for emptiness, so that the cases with an empty file do write
    // one.
    if (c.settings)
    {
        ASSERT_TRUE(m_install.Write("Zorvan.xml", c.settings));
    }
    if (c.setup)
    {
        ASSERT_TRUE(m_install.Write("tavik.xml", c.setup));
    }
    const std::wstring folder = text::Utf8ToWide(m_install.Path());
    // The installation is the working directory, which is how a command without a folder argument,
    // or with ".", finds it.
    const ConsoleRun run = RunConsole(TavikCliPath(), c.arguments, folder);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.message)
    {
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Tested together with a non-empty output, because back() on an empty string is undefined.
        EXPECT_TRUE(!run.err.empty() && run.err.back() == '\n')
            << "the shell's prompt would follow on its line";
    }
    else
        EXPECT_EQ(run.err, "");
    std::string after;
    if (c.settings)
    {
        ASSERT_TRUE(m_install.Read("Zorvan.xml", after));
        // The whole file is compared, not single values, so a changed declaration, line end or
        // indentation fails the case as well.
        EXPECT_EQ(after, c.expected ? WithFolder(c.expected, m_install.Path()) : c.settings);
    }
    // Two files when the case gives both, none when it gives neither. A temporary file left by a
    // save, or a Zorvan.xml created where there was none, would raise the count.
    EXPECT_EQ(m_install.FileCount(), (c.settings ? 1 : 0) + (c.setup ? 1 : 0))
        << "no file beside them";
}

// What kSettings becomes with every value given and no package. The added elements stand at the
// front of Settings without line breaks of their own, Nick and Server are replaced where they
// stood, and the Downloads entry in Share repeats the download folder.
const char kWritten[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zorvan>\n  <Settings>"
                        "<LanguageFile>@\\english.xml</LanguageFile>"
                        "<DownloadDirectory>D:\\dl\\</DownloadDirectory><Description/>\n"
                        "    <Nick>Bob</Nick>\n    <Server>10.1.2.3</Server>\n  </Settings>\n"
                        "  <Share><Directory Virtual=\"Downloads\">D:\\dl\\</Directory></Share>\n"
                        "</Zorvan>\n";
// A setup file with defaults for what the command line leaves out and with its own wording for a
// refused nick. InThePackagesWords expects that wording in place of the built-in one.
const char kPackage[] = "<tavik><Interface><WrongNick>Nick, please.</WrongNick></Interface>"
                        "<PreSettings><DefDownloads>E:\\Загрузки\\</DefDownloads>"
                        "<DefShareDownloads>0</DefShareDownloads><DefUseLocal>1</DefUseLocal>"
                        "</PreSettings><Settings><Description>Segm</Description>"
                        "<ClientMode>VKX</ClientMode></Settings></tavik>";
const char kFromPackage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zorvan>\n  <Settings>"
    "<LanguageFile>@\\russian.xml</LanguageFile>"
    "<DownloadDirectory>E:\\Загрузки\\</DownloadDirectory><Description>2</Description>\n"
    "    <Nick>Bob</Nick>\n    <Server>0.0.0.0</Server>\n  </Settings>\n  <Share/>\n</Zorvan>\n";

// The last argument names each case after its name field; gtest wants these names unique and made
// of letters and digits, so a new row needs one like that. A refusal row gives the exit code and a
// piece of the message, and leaves the expected file null.
INSTANTIATE_TEST_SUITE_P(
    Runs, Apply,
    testing::Values(
        ApplyCase{"EveryValueGiven", kSettings, nullptr,
                  L"apply --nick=Bob --ip=10.1.2.3 --folder=D:\\dl\\ --share --language=en", 0,
                  nullptr, kWritten},
        ApplyCase{"FolderArgumentNamesTheInstallation", kSettings, nullptr,
                  L"apply . --nick=Bob --ip=10.1.2.3 --folder=D:\\dl\\ --share --language=en", 0,
                  nullptr, kWritten},
        ApplyCase{"TheRestFromThePackage", kSettings, kPackage, L"apply --nick=Bob --ip=1.1.2.3", 0,
                  nullptr, kFromPackage},
        ApplyCase{"NickLeftOutIsRefused", kSettings, nullptr, L"apply --ip=1.2.3.4", 2,
                  "Введите другой ник.", nullptr},
        ApplyCase{"InThePackagesWords", kSettings, kPackage, L"apply --ip=1.2.3.4", 2,
                  "Nick, please.", nullptr},
        ApplyCase{"CyrillicNick", kSettings, nullptr, L"apply --nick=Боб --ip=1.2.3.4", 2,
                  "ЛАТИНСКИМИ", nullptr},
        ApplyCase{"BadAddress", kSettings, nullptr, L"apply --nick=Bob --ip=1.2.3.x", 2,
                  "Введите другой ip.", nullptr},
        ApplyCase{"UnknownLanguage", kSettings, nullptr, L"apply --nick=Bob --language=de", 2,
                  "--language takes ru or en", nullptr},
        ApplyCase{"UnknownOption", kSettings, nullptr, L"apply --nik=Bob", 2, "unknown option",
                  nullptr},
        ApplyCase{"NoSettingsFile", nullptr, nullptr, L"apply --nick=Bob", 1,
                  "Немогу открыть файл с настройками", nullptr},
        ApplyCase{"MalformedSettingsFile", "<Zorvan><Settings></Zorvan>", nullptr,
                  L"apply --nick=Bob", 1, "Немогу открыть файл с настройками", nullptr},
        ApplyCase{"EmptySettingsFile", "", "<tavik/>", L"apply --nick=Bob --ip=1.2.3.4", 1,
                  "Немогу открыть файл с настройками", nullptr},
        ApplyCase{"SettingsFileWithADtd",
                  "<!DOCTYPE Zorvan [<!ENTITY n \"x\">]><Zorvan><Settings/></Zorvan>", "<tavik/>",
                  L"apply --nick=Bob --ip=1.2.3.4", 1, "Немогу открыть файл с настройками",
                  nullptr},
        ApplyCase{"NoSettingsSection", "<Zorvan/>", nullptr, L"apply --nick=Bob --ip=1.2.3.4", 3,
                  "нет раздела Settings", nullptr},
        ApplyCase{"DryRunWritesNothing", kSettings, nullptr,
                  L"apply --nick=Bob --ip=10.1.2.3 --dry-run", 0, nullptr, nullptr},
        // A character XML cannot hold: refused alike by the write and its dry run.
        ApplyCase{"NickTheFileCannotHold", kSettings, nullptr, L"apply --nick=B\x01ob --ip=1.2.3.4",
                  2, "Недопустимый символ", nullptr},
        ApplyCase{"NickTheFileCannotHoldInADryRun", kSettings, nullptr,
                  L"apply --nick=B\x01ob --ip=1.2.3.4 --dry-run", 2, "Недопустимый символ",
                  nullptr},
        // A package whose setup file is there but refused: the window would
        // quietly take its built-in texts; an unattended run stops.
        ApplyCase{"MalformedPackage", kSettings, "<tavik><Interface></tavik>",
                  L"apply --nick=Bob --ip=1.2.3.4", 1,
                  "tavik.xml, the package's setup file, cannot be used", nullptr},
        ApplyCase{"PackageWithADtd", kSettings, "<!DOCTYPE tavik [<!ENTITY a \"b\">]><tavik/>",
                  L"apply --nick=Bob --ip=1.2.3.4 --dry-run", 1, "it has a DTD", nullptr},
        ApplyCase{"EmptyPackage", kSettings, "", L"apply --nick=Bob --ip=1.2.3.4", 1,
                  "the file is empty", nullptr},
        // Download folders Windows cannot have.
        ApplyCase{"FolderWithAReservedCharacter", kSettings, nullptr,
                  L"apply --nick=Bob --ip=1.2.3.4 --folder=C:\\a<b", 2,
                  "--folder 'C:\\a<b' is not a folder Windows can have", nullptr},
        ApplyCase{"FolderWithAControlCharacter", kSettings, nullptr,
                  L"apply --nick=Bob --ip=1.2.3.4 --folder=C:\\a\x01b", 2,
                  "is not a folder Windows can have", nullptr},
        ApplyCase{"FolderWithASecondColon", kSettings, nullptr,
                  L"apply --nick=Bob --ip=1.2.3.4 --folder=C:\\a:b", 2,
                  "is not a folder Windows can have", nullptr},
        ApplyCase{"RelativeFolder", kSettings, nullptr,
                  L"apply --nick=Bob --ip=1.2.3.4 --folder=Downloads", 2,
                  "is not a folder Windows can have", nullptr},
        ApplyCase{"EmptyFolder", kSettings, nullptr, L"apply --nick=Bob --ip=1.2.3.4 --folder=", 2,
                  "is not a folder Windows can have", nullptr},
        ApplyCase{
            "FolderPastThePathLimit", kSettings, nullptr,
            L"apply --nick=Bob --ip=1.2.3.4 --folder=C:\\"
            L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\"
            L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\"
            L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\"
            L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
            2, "is not a folder Windows can have", nullptr}),
    [](const auto& info) { return info.param.name; });

// apply --values: what tavik.exe saved into a staged copy of the package,
// taken from a place less trusted than the command line.
struct ValuesCase
{
    const char* name;
    // A string and not a pointer, because the rows build their contents from kSaved when the table
    // is made.
    std::string values;       // the values file; "" for a file of 2 MB
    const wchar_t* arguments; // after the folder and --values
    unsigned long exitCode;
    const char* message;  // in standard error, or null for none
    // Only a pointer is kept, so the text must outlive the table: a literal, an array or a global
    // string.
    const char* expected; // Zorvan.xml afterwards; null: as it was; "@" is the folder
};

// gtest finds this through the argument's namespace and prints the case's name when a test fails;
// without it the struct would be shown as raw bytes. It has to stay in the same namespace as
// ValuesCase.
void PrintTo(const ValuesCase& c, std::ostream* os)
{
    *os << c.name;
}

// Keeps the installation and the staged values file in separate folders, although both files are
// called Zorvan.xml, so a run that mixed up the two paths would show in the result.
class ApplyValues : public testing::TestWithParam<ValuesCase>
{
protected:
    ApplyValues() : m_install("ValuesInstall"), m_staging("ValuesStaging") {}
    CTempFolder m_install;
    CTempFolder m_staging;
};

TEST_P(ApplyValues, TakesTheWindowsValuesCheckedAsOptions)
{
    const ValuesCase& c = GetParam();
    ASSERT_TRUE(m_install.Write("Zorvan.xml", kSettings));
    // 2 * 1024 * 1024 blanks are 2097152 bytes, twice the 1048576 the refusal names. Blanks before
    // a root element are well-formed XML, so size is the one thing wrong with this file.
    ASSERT_TRUE(m_staging.Write("Zorvan.xml", c.values.empty()
                                                  ? std::string(2 * 1024 * 1024, ' ') + "<Zorvan/>"
                                                  : c.values));
    const std::wstring arguments =
        L"apply \"" + text::Utf8ToWide(m_install.Path()) + L"\" --values=\"" +
        text::Utf8ToWide(m_staging.PathOf("Zorvan.xml")) + L"\"" + c.arguments;
    // Started in C:\\, away from both folders, so the two files can be reached only by the full
    // paths in the arguments. Both paths are quoted, as a temporary folder's path may contain
    // blanks.
    const ConsoleRun run = RunConsole(TavikCliPath(), arguments, L"C:\\");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.message)
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    else
        EXPECT_EQ(run.err, "");
    std::string after;
    ASSERT_TRUE(m_install.Read("Zorvan.xml", after));
    // A refusal is compared with kSettings, never with the staged file, so a run that copied
    // values over before refusing them would fail here.
    EXPECT_EQ(after, c.expected ? WithFolder(c.expected, m_install.Path()) : kSettings);
}

// As the window saves it in a staging folder: its own folder in LanguageFile.
const std::string kSaved = WithFolder(kWritten, "C:\\Users\\ann\\Temp\\Zorvan setup 1");

// Changes the first occurrence only. If from does not occur, find gives npos and replace throws
// std::out_of_range, so a row whose pattern no longer fits kSaved cannot pass unnoticed as an
// unaltered file.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A global because the table keeps a pointer into it. The '@' is still in it and is filled in by
// WithFolder when the test runs.
const std::string kWrittenCarol = Replaced(kWritten, "<Nick>Bob", "<Nick>Carol");

// The first row shows that the language choice crosses over but not its path: kSaved names the
// staging folder, the result the installation. Likewise the Music entry of the third row does not
// reach the installation. Each refusal here gives 2, even for a DTD, which in the installation's
// own settings file gives 1: the values file counts as an argument.
INSTANTIATE_TEST_SUITE_P(
    Runs, ApplyValues,
    testing::Values(
        ValuesCase{"WritesWhatTheWindowSavedIntoTheInstallation", kSaved, L"", 0, nullptr,
                   kWritten},
        ValuesCase{"TheCommandLineComesFirst", kSaved, L" --nick=Carol", 0, nullptr,
                   kWrittenCarol.c_str()},
        // Shared as show reads it: a Downloads entry that names the download
        // folder, wherever in Share it stands.
        ValuesCase{"SharedWhereShowSaysShared",
                   Replaced(kSaved, "<Share><Directory",
                            "<Share><Directory Virtual=\"Music\">E:\\m\\</Directory><Directory"),
                   L"", 0, nullptr, kWritten},
        ValuesCase{"CyrillicNickRefusedAsAnOption", Replaced(kSaved, "<Nick>Bob", "<Nick>Боб"), L"",
                   2, "ЛАТИНСКИМИ", nullptr},
        ValuesCase{"BadAddressRefusedAsAnOption",
                   Replaced(kSaved, "<Server>10.1.2.3", "<Server>10.1.2.x"), L"", 2,
                   "Введите другой ip.", nullptr},
        ValuesCase{"NoLanguageFileRefused", Replaced(kSaved, "\\english.xml", "\\..\\..\\evil.xml"),
                   L"", 2, "LanguageFile names neither", nullptr},
        ValuesCase{"DtdRefused",
                   Replaced(kSaved, "<Zorvan>", "<!DOCTYPE Zorvan [<!ENTITY e \"x\">]>\n<Zorvan>"),
                   L"", 2, "DTD", nullptr},
        ValuesCase{"LargeFileRefusedUnread", "", L"", 2, "larger than 1048576 bytes", nullptr}),
    [](const auto& info) { return info.param.name; });

// values.xml is valid and lies in the working directory, so a relative name would find it. The
// refusal can therefore come only from the form of the path, not from a missing or bad file.
TEST(ApplyValuesPath, ARelativePathIsRefused)
{
    CTempFolder install("ValuesRelative");
    ASSERT_TRUE(install.Write("Zorvan.xml", kSettings));
    ASSERT_TRUE(install.Write("values.xml", kSaved));
    const ConsoleRun run =
        RunConsole(TavikCliPath(), L"apply --values=values.xml", text::Utf8ToWide(install.Path()));
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_NE(run.err.find("not a full path"), std::string::npos) << run.err;
    std::string after;
    ASSERT_TRUE(install.Read("Zorvan.xml", after));
    EXPECT_EQ(after, kSettings);
}

// Gives each test a folder of its own holding kSettings as Zorvan.xml, and runs the program inside
// it. Tests that need other files beside it write them before calling Run.
class ApplyTo : public testing::Test
{
protected:
    ApplyTo() : m_install(testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        m_install.Write("Zorvan.xml", kSettings);
    }
    ConsoleRun Run(const wchar_t* arguments) const
    {
        return RunConsole(TavikCliPath(), arguments, text::Utf8ToWide(m_install.Path()));
    }
    std::wstring Settings() const { return text::Utf8ToWide(m_install.PathOf("Zorvan.xml")); }
    // Reads the file anew at each call, so it shows the state after the latest run.
    std::string Bytes() const
    {
        std::string bytes;
        m_install.Read("Zorvan.xml", bytes);
        return bytes;
    }
    CTempFolder m_install;
};

TEST_F(ApplyTo, DryRunListsTheChangesOldToNew)
{
    const ConsoleRun run = Run(L"apply --nick=Bob --ip=10.1.2.3 --share --dry-run");
    EXPECT_EQ(run.exitCode, 0u);
    for (const char* line :
         {"Settings/Nick: 'old' → 'Bob'\n", "Settings/Server: '0.0.0.0' → '10.1.2.3'\n",
          "Settings/DownloadDirectory: (new) → '\\downloads\\'\n",
          "Share/Directory: (new) → '\\downloads\\'\n", "dry run: nothing written\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
    EXPECT_EQ(Bytes(), kSettings);
}

// What stands in the save's way while apply runs: apply reads the file
// first, so the program that holds it shares reading.
const ObstacleCase kObstacles[] = {
    {"ReadOnly", Put<CReadOnly>, 0, "только для чтения"},
    {"HeldOpen", Hold<FILE_SHARE_READ>, 0, "открыт другой программой"},
};

// ApplyTo already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ApplyBlocked : public ApplyTo, public testing::WithParamInterface<ObstacleCase>
{
};

TEST_P(ApplyBlocked, GivesThreeNamesTheFileAndTheCauseAndLeavesItUntouched)
{
    ConsoleRun run;
    {
        // Lives in an inner block so that the obstacle stands during the run and is gone before
        // the file is read back and its folder removed.
        const auto obstacle = GetParam().put(m_install.PathOf("Zorvan.xml"));
        run = Run(L"apply --nick=Bob --ip=1.2.3.4");
    }
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_NE(run.err.find("Ошибка записи: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(m_install.PathOf("Zorvan.xml")), std::string::npos) << run.err;
    // The message must carry the cause in words as well as the path: the two obstacles give the
    // same exit code, and only this text tells them apart.
    EXPECT_NE(run.err.find(GetParam().cause), std::string::npos) << run.err;
    EXPECT_EQ(Bytes(), kSettings);
    // Exactly Zorvan.xml: a save that fails at the replacing step must also take away the
    // temporary file it wrote.
    EXPECT_EQ(m_install.FileCount(), 1) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ApplyBlocked, testing::ValuesIn(kObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

// A save killed part-way left its temporary file (the name of a process
// that has ended): a write clears it as it starts, a dry run, which writes
// nothing, leaves it and the settings as they are.
TEST_F(ApplyTo, OnlyAWriteClearsAKilledSavesLeftover)
{
    const char leftover[] = "Zorvan.xml.~tavik-fffffff0-0000000000000001.tmp";
    const struct
    {
        const wchar_t* arguments;
        bool leftoverStays;
    } runs[] = {{L"apply --nick=Bob --ip=1.2.3.4 --dry-run", true},
                {L"apply --nick=Bob --ip=1.2.3.4", false}};
    // The dry run comes first, then the real write with the same values, so the --dry-run switch
    // is the only difference between the two.
    for (const auto& run : runs)
    {
        SCOPED_TRACE(text::WideToUtf8(run.arguments));
        // Both files are written again for each run, so the second does not depend on what the
        // first left behind.
        ASSERT_TRUE(m_install.Write("Zorvan.xml", kSettings));
        ASSERT_TRUE(m_install.Write(leftover, "half a save"));
        const ConsoleRun done = Run(run.arguments);
        EXPECT_EQ(done.exitCode, 0u) << done.err;
        std::string bytes;
        // Whether the leftover can still be read tells whether it exists; its content does not
        // matter.
        EXPECT_EQ(m_install.Read(leftover, bytes), run.leftoverStays);
        // One flag serves both checks: the run that keeps the leftover must also keep the
        // settings, and the run that clears it must have changed them.
        EXPECT_EQ(Bytes() == kSettings, run.leftoverStays);
    }
}

// A Cyrillic nick is refused with a Cyrillic message, so the captured bytes match the UTF-8 text
// looked for only if the program writes UTF-8 to a redirected stream and not the console's code
// page.
TEST_F(ApplyTo, OutputIsUtf8WhenRedirected)
{
    const ConsoleRun run = Run(L"apply --nick=Иван --ip=1.2.3.4");
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_NE(run.err.find("ЛАТИНСКИМИ"), std::string::npos) << run.err;
}

} // namespace

namespace
{

// "none" is the word for no address where an empty value means none given
// (an MSI property, an NSIS switch): it writes what an empty address does,
// for apply and set alike.
TEST(NoAddress, NoneWritesWhatAnEmptyAddressWrites)
{
    // apply needs a nick to get past its checks, while set runs with the address alone.
    for (const wchar_t* command : {L"apply --nick=Bob", L"set"})
    {
        std::string written[2];
        const wchar_t* words[] = {L" --ip=none", L" --ip="};
        for (int i = 0; i < 2; ++i)
        {
            // A fresh folder with the same settings for each spelling, so the second run does not
            // start from the first one's result.
            CTempFolder install("NoAddress");
            ASSERT_TRUE(install.Write("Zorvan.xml", kSettings));
            const ConsoleRun run = RunConsole(TavikCliPath(), std::wstring(command) + words[i],
                                              text::Utf8ToWide(install.Path()));
            EXPECT_EQ(run.exitCode, 0u) << run.err;
            ASSERT_TRUE(install.Read("Zorvan.xml", written[i]));
            // The language file's path holds the folder, another each time.
            for (size_t at; (at = written[i].find(install.Path())) != std::string::npos;)
                written[i].replace(at, install.Path().size(), "@");
        }
        // Equality alone would also hold if both runs did nothing, or if both wrote the same wrong
        // text; the two checks after it rule out the literal word none and an unchanged file.
        EXPECT_EQ(written[0], written[1]) << text::WideToUtf8(command);
        EXPECT_EQ(written[0].find("none"), std::string::npos) << written[0];
        EXPECT_NE(written[0], kSettings) << "nothing was written";
    }
}

} // namespace
