// The example installers (scripts/installers) installed as administrators and
// users install them: silently with values on the command line, where the
// installed Zorvan.xml must hold exactly what tavikcli apply writes with the
// same values, and interactively, where tavik.exe runs in the installation
// folder. Each installs into a fresh folder whose path has a space and
// Cyrillic letters, given with a trailing backslash.
#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "../common/TempFolder.h"
#include "InstallerRun.h"
#include "text/Utf8.h"
#include "xml/WholeFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <tuple>

namespace
{

enum class Kind
{
    Nsis,
    Msi
};

std::wstring InstallerPath(Kind kind)
{
    return BuiltProgram(kind == Kind::Nsis ? L"installers\\zorvan-setup.exe"
                                           : L"installers\\zorvan.msi");
}

// The payload's Zorvan.xml, as it ships in the package.
std::string PayloadSettings()
{
    return ReadSourceFile("examples/en/Zorvan.xml");
}

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    return xml::ReadWholeFile(path, bytes) ? bytes : "(no file)";
}

// The values of the setup's command line; null: left out.
struct Values
{
    const wchar_t* nick;
    const wchar_t* ip;
    const wchar_t* folder;
    const wchar_t* share;
    const wchar_t* language;
};

struct Parameter
{
    const wchar_t* nsis; // the setup's option
    const wchar_t* msi;  // the package's property
    const wchar_t* Values::*value;
};

const Parameter kParameters[] = {{L"/NICK=", L"NICK=", &Values::nick},
                                 {L"/IP=", L"IP=", &Values::ip},
                                 {L"/FOLDER=", L"DOWNLOADFOLDER=", &Values::folder},
                                 {L"/SHARE=", L"SHARE=", &Values::share},
                                 {L"/LANGUAGE=", L"LANGUAGE=", &Values::language}};

// folder: the installation folder, without a final backslash.
std::wstring SilentCommand(Kind kind, const Values& values, const std::wstring& folder,
                           const std::wstring& log)
{
    std::wstring command;
    if (kind == Kind::Nsis)
        command = L"\"" + InstallerPath(kind) + L"\" /S /LOG=\"" + log + L"\"";
    else
        command = L"msiexec /i \"" + InstallerPath(kind) + L"\" /qn /l*v \"" + log + L"\"";
    for (const Parameter& p : kParameters)
        if (const wchar_t* value = values.*p.value)
            command +=
                L" " + std::wstring(kind == Kind::Nsis ? p.nsis : p.msi) + L"\"" + value + L"\"";
    // NSIS: /D= comes last and is never quoted.
    return command + (kind == Kind::Nsis ? L" /D=" + folder + L"\\"
                                         : L" INSTALLFOLDER=\"" + folder + L"\\\"");
}

std::wstring ApplyArguments(const Values& values)
{
    std::wstring arguments;
    auto add = [&arguments](const std::wstring& argument)
    { arguments += L" " + QuoteArgument(argument); };
    if (values.nick)
        add(L"--nick=" + std::wstring(values.nick));
    if (values.ip)
        add(L"--ip=" + std::wstring(values.ip));
    if (values.folder)
        add(L"--folder=" + std::wstring(values.folder));
    if (values.share)
        add(values.share == std::wstring(L"1")   ? L"--share"
            : values.share == std::wstring(L"0") ? L"--no-share"
                                                 : L"--share=" + std::wstring(values.share));
    if (values.language)
        add(L"--language=" + std::wstring(values.language));
    return arguments;
}

// What tavikcli apply writes with these values into the payload's Zorvan.xml
// in folder (the same path: the language file's path holds it).
std::string DirectApply(const std::wstring& folder, const Values& values)
{
    const std::wstring settings = folder + L"\\Zorvan.xml";
    ::SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!WriteWholeFile(settings, PayloadSettings()))
        return "(payload not written)";
    const ConsoleRun run = RunConsole(
        TavikCliPath(), L"apply " + QuoteArgument(folder) + ApplyArguments(values), folder);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    return ReadBytes(settings);
}

// Its UTF-8 has the bytes that code pages 1251 and 1252 leave undefined (98;
// 81, 8D, 8F, 90, 9D): the NSIS setup reads apply's UTF-8 output as ANSI and
// turns it back.
const wchar_t kFolderName[] = L"\\Настройки для Игры Анны и эльфа";

// A fresh installation folder, with every installation in it removed at the end.
class CInstallation
{
public:
    CInstallation(Kind kind, const std::string& tag)
        : m_kind(kind), m_temp(tag), m_folder(text::Utf8ToWide(m_temp.Path()) + kFolderName)
    {
        RemoveEarlierPackages();
    }
    ~CInstallation() { Uninstall(); }
    CInstallation(const CInstallation&) = delete;
    CInstallation& operator=(const CInstallation&) = delete;

    const std::wstring& Folder() const { return m_folder; }
    std::wstring Log() const { return text::Utf8ToWide(m_temp.PathOf("setup.log")); }
    std::string Settings() const { return ReadBytes(m_folder + L"\\Zorvan.xml"); }
    bool Has(const wchar_t* name) const
    {
        return ::GetFileAttributesW((m_folder + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // Removes the installation, as its uninstaller or msiexec /x does.
    void Uninstall()
    {
        if (m_kind == Kind::Nsis)
        {
            if (!Has(L"uninstall.exe"))
                return;
            // It starts a copy of itself from the temporary folder and ends.
            EXPECT_EQ(RunInstaller(QuoteArgument(m_folder + L"\\uninstall.exe") + L" /S").exitCode,
                      0u);
            for (int i = 0; i < 300 && Has(L"uninstall.exe"); ++i)
                ::Sleep(50);
            return;
        }
        if (InstalledProducts(InstallerPath(Kind::Msi)).empty())
            return;
        EXPECT_EQ(
            RunInstaller(L"msiexec /x \"" + InstallerPath(Kind::Msi) + L"\" /qn" + FolderProperty())
                .exitCode,
            0u);
    }

private:
    // Wine's msiexec removes the files from the folder given again (else
    // from the default one), not from the one the package went into.
    std::wstring FolderProperty() const { return L" INSTALLFOLDER=\"" + m_folder + L"\\\""; }

    // What an earlier run may have left installed: a package of the same
    // build would be taken as installed, and do nothing.
    void RemoveEarlierPackages() const
    {
        if (m_kind != Kind::Msi)
            return;
        for (const std::wstring& product : InstalledProducts(InstallerPath(Kind::Msi)))
            EXPECT_EQ(RunInstaller(L"msiexec /x " + product + L" /qn").exitCode, 0u)
                << "an earlier installation left behind";
    }

    Kind m_kind;
    CTempFolder m_temp;
    std::wstring m_folder;
};

std::string ReadLog(const std::wstring& path)
{
    std::string bytes = ReadBytes(path);
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0)
        return bytes;
    const std::wstring wide(reinterpret_cast<const wchar_t*>(bytes.data() + 2),
                            (bytes.size() - 2) / sizeof(wchar_t));
    return text::WideToUtf8(wide);
}

bool Built(Kind kind)
{
    return ::GetFileAttributesW(InstallerPath(kind).c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct SilentCase
{
    const char* name;
    Values values;
    unsigned long applyExit; // 0: written; else apply's refusal, the setup's exit code
    const char* logText;     // in the setup's log when refused
};

void PrintTo(Kind kind, std::ostream* os)
{
    *os << (kind == Kind::Nsis ? "NSIS" : "MSI");
}

void PrintTo(const SilentCase& c, std::ostream* os)
{
    *os << c.name;
}

class SilentInstall : public testing::TestWithParam<std::tuple<Kind, SilentCase>>
{
protected:
    void SetUp() override
    {
        if (!Built(std::get<Kind>(GetParam())))
            GTEST_SKIP() << "no installers in the build: run scripts/installers";
    }
};

TEST_P(SilentInstall, WritesWhatApplyWritesOrNothing)
{
    const auto& [kind, c] = GetParam();
    CInstallation installation(kind, c.name);
    const InstallerRun run =
        RunInstaller(SilentCommand(kind, c.values, installation.Folder(), installation.Log()));
    EXPECT_EQ(run.window, L"") << "a window showed during a silent installation";
    if (c.applyExit == 0)
    {
        ASSERT_EQ(run.exitCode, 0u) << ReadLog(installation.Log());
        EXPECT_TRUE(installation.Has(L"Zorvan.exe") && installation.Has(L"tavik.exe") &&
                    installation.Has(L"tavikcli.exe") && installation.Has(L"tavik.xml"));
        const std::string installed = installation.Settings();
        EXPECT_NE(installed, PayloadSettings());
        EXPECT_EQ(installed, DirectApply(installation.Folder(), c.values));
        if (kind == Kind::Nsis) // apply's own words, Cyrillic and all
        {
            const std::string written =
                "written: " + text::WideToUtf8(installation.Folder()) + "\\Zorvan.xml";
            EXPECT_NE(ReadLog(installation.Log()).find(written), std::string::npos)
                << ReadLog(installation.Log());
        }
    }
    else if (kind == Kind::Nsis)
    {
        EXPECT_EQ(run.exitCode, c.applyExit);
        EXPECT_EQ(installation.Settings(), PayloadSettings());
        const std::string log = ReadLog(installation.Log());
        EXPECT_NE(log.find(c.logText), std::string::npos) << log;
        EXPECT_NE(log.find("failed"), std::string::npos) << log;
    }
    else
    {
        EXPECT_EQ(run.exitCode, InstallFailedCode());
        EXPECT_FALSE(installation.Has(L"Zorvan.xml")) << "not rolled back";
        EXPECT_FALSE(installation.Has(L"tavikcli.exe")) << "not rolled back";
        EXPECT_TRUE(InstalledProducts(InstallerPath(kind)).empty()) << "still registered";
    }
    installation.Uninstall();
    EXPECT_FALSE(installation.Has(L"Zorvan.xml"));
    EXPECT_FALSE(installation.Has(L"tavik.exe"));
}

const SilentCase kSilentCases[] = {
    {"EveryValue", {L"Bob the Builder", L"10.1.2.3", L"D:\\My Downloads\\", L"1", L"en"}, 0, ""},
    {"NickAloneTheRestApplysDefaults", {L"Bob", nullptr, nullptr, nullptr, nullptr}, 0, ""},
    {"BackslashesAtTheEnd", {L"R2\\D2\\", nullptr, L"E:\\Загрузки\\", L"0", L"ru"}, 0, ""},
    {"NothingExpandedOnTheWay",
     {L"a[ProductName]b%TEMP%c$INSTDIR", nullptr, nullptr, nullptr, nullptr},
     0,
     ""},
    {"CyrillicNickRefused",
     {L"Боб", nullptr, nullptr, nullptr, nullptr},
     2,
     "The Zorvan protocol cannot carry Cyrillic letters"},
    {"NoNickRefused", {nullptr, nullptr, nullptr, nullptr, nullptr}, 2, "Enter another nick."},
    {"ShareNeitherZeroNorOneRefused",
     {L"Bob", nullptr, nullptr, L"yes", nullptr},
     2,
     "/SHARE takes 0 or 1, not 'yes'"},
};

INSTANTIATE_TEST_SUITE_P(Installers, SilentInstall,
                         testing::Combine(testing::Values(Kind::Nsis, Kind::Msi),
                                          testing::ValuesIn(kSilentCases)),
                         [](const auto& info)
                         {
                             return std::string(std::get<Kind>(info.param) == Kind::Nsis ? "Nsis"
                                                                                         : "Msi") +
                                    std::get<SilentCase>(info.param).name;
                         });

TEST(NsisSilent, StopsWhenItCannotUseTheFolderGiven)
{
    if (!Built(Kind::Nsis))
        GTEST_SKIP() << "no installers in the build: run scripts/installers";
    // NSIS would install into the default folder instead, without a word.
    CTempFolder temp("NsisRelativeFolder");
    const std::wstring log = text::Utf8ToWide(temp.PathOf("setup.log"));
    const InstallerRun run = RunInstaller(L"\"" + InstallerPath(Kind::Nsis) +
                                          L"\" /S /NICK=Bob /LOG=\"" + log + L"\" /D=Zorvan");
    EXPECT_EQ(run.exitCode, 4u);
    EXPECT_NE(ReadLog(log).find("'Zorvan' cannot be used"), std::string::npos) << ReadLog(log);
}

TEST(NsisSilent, FailsWhenAFileCannotBeInstalled)
{
    if (!Built(Kind::Nsis))
        GTEST_SKIP() << "no installers in the build: run scripts/installers";
    CInstallation installation(Kind::Nsis, "NsisFileHeld");
    ::CreateDirectoryW(installation.Folder().c_str(), nullptr);
    HANDLE held = ::CreateFileW((installation.Folder() + L"\\tavik.exe").c_str(), GENERIC_WRITE, 0,
                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const InstallerRun run =
        RunInstaller(SilentCommand(Kind::Nsis, {L"Bob", nullptr, nullptr, nullptr, nullptr},
                                   installation.Folder(), installation.Log()));
    ::CloseHandle(held);
    EXPECT_EQ(run.exitCode, 4u);
    const std::string log = ReadLog(installation.Log());
    EXPECT_NE(log.find("could not be installed"), std::string::npos) << log;
    EXPECT_EQ(log.find("Running: tavikcli.exe"), std::string::npos) << log;
}

struct SetupWindowSearch
{
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindSetupWindow(HWND hWnd, LPARAM lp)
{
    auto* s = reinterpret_cast<SetupWindowSearch*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid != s->pid || !::IsWindowVisible(hWnd) || !::GetDlgItem(hWnd, IDOK))
        return TRUE;
    s->found = hWnd;
    return FALSE;
}

// The visible top-level dialog of process pid with a button 1 (NSIS's Install
// and Close), or null.
HWND SetupWindow(DWORD pid)
{
    SetupWindowSearch search{pid, nullptr};
    for (int i = 0; i < 300 && !search.found; ++i, ::Sleep(50))
        ::EnumWindows(&FindSetupWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Clicks button 1 once it is enabled; false when it does not become so.
bool ClickWhenEnabled(HWND dialog)
{
    HWND button = ::GetDlgItem(dialog, IDOK);
    for (int i = 0; i < 300 && !::IsWindowEnabled(button); ++i)
        ::Sleep(50);
    if (!::IsWindowEnabled(button))
        return false;
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
    return true;
}

TEST(NsisInteractive, RunsTavikInTheFolderAndWaitsForIt)
{
    if (!Built(Kind::Nsis))
        GTEST_SKIP() << "no installers in the build: run scripts/installers";
    CInstallation installation(Kind::Nsis, "NsisInteractive");
    const CStartedProgram setup(L"\"" + InstallerPath(Kind::Nsis) + L"\" /NICK=Ignored /D=" +
                                installation.Folder() + L"\\");
    HWND window = SetupWindow(setup.Id());
    ASSERT_TRUE(window) << "no setup window";
    ASSERT_TRUE(ClickWhenEnabled(window)); // Install

    // Its main window, not the message that Zorvan.xml is missing: it started
    // in the installation folder.
    HWND tavik = WaitForTavikWindow(installation.Folder(), 30000);
    ASSERT_TRUE(tavik) << "tavik.exe did not show its window";
    ::Sleep(500);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, IDOK)))
        << "the setup has finished without waiting for tavik.exe";
    ASSERT_TRUE(CloseTavikWindow(tavik));

    ASSERT_TRUE(ClickWhenEnabled(window)); // Close
    EXPECT_EQ(setup.WaitForExit(10000), std::optional<unsigned long>(0));
    EXPECT_EQ(installation.Settings(), PayloadSettings()) << "left with Escape: nothing written";
}

TEST(MsiFullInterface, RunsTavikInTheFolderAfterInstalling)
{
    if (!Built(Kind::Msi))
        GTEST_SKIP() << "no installers in the build: run scripts/installers";
    CInstallation installation(Kind::Msi, "MsiFullInterface");
    const InstallerRun run =
        RunInstaller(L"msiexec /i \"" + InstallerPath(Kind::Msi) +
                     L"\" NICK=Ignored INSTALLFOLDER=\"" + installation.Folder() + L"\\\"");
    EXPECT_EQ(run.exitCode, 0u);
    HWND tavik = WaitForTavikWindow(installation.Folder(), 30000);
    ASSERT_TRUE(tavik) << "tavik.exe did not show its window";
    EXPECT_EQ(installation.Settings(), PayloadSettings()) << "apply ran as well";
    EXPECT_TRUE(CloseTavikWindow(tavik));
}

} // namespace
