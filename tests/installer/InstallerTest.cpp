// The example installers (scripts/installers) installed as administrators and
// users install them: silently with values on the command line, where the
// installed Zorvan.xml must hold exactly what tavikcli apply writes with the
// same values; interactively, where the values entered in tavik.exe's window
// reach the file; and through their whole life: upgrade, reinstallation,
// repair and removal keep the user's settings, and values that the command
// line cannot carry are refused before anything changes. Each installs into a
// fresh folder whose path has a space and Cyrillic letters, given with a
// trailing backslash.
#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "../common/TempFolder.h"
#include "../common/Waits.h"
#include "InstallerRun.h"
#include "text/Utf8.h"
#include "file/WholeFile.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <msi.h>
#include <sddl.h>

#include <iostream>
#include <ostream>
#include <tuple>
#include <vector>

namespace
{

enum class Kind
{
    Nsis,
    Msi
};

// next: the later version that scripts/installers --tests builds beside it.
std::wstring InstallerPath(Kind kind, bool next = false)
{
    const std::wstring path = std::wstring(next ? L"installers\\next\\" : L"installers\\") +
                              (kind == Kind::Nsis ? L"zorvan-setup.exe" : L"zorvan.msi");
    return BuiltProgram(path.c_str());
}

// The payload's Zorvan.xml, as it ships in the package.
std::string PayloadSettings()
{
    return ReadSourceFile("examples/en/Zorvan.xml");
}

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    return file::ReadWholeFile(path, bytes) ? bytes : "(no file)";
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

// folder: the installation folder, without a final backslash; next: the
// later version.
std::wstring SilentCommand(Kind kind, const Values& values, const std::wstring& folder,
                           const std::wstring& log, bool next = false)
{
    std::wstring command;
    if (kind == Kind::Nsis)
        command = L"\"" + InstallerPath(kind, next) + L"\" /S /LOG=\"" + log + L"\"";
    else
        command = L"msiexec /i \"" + InstallerPath(kind, next) + L"\" /qn /l*v \"" + log + L"\"";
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
    // When Zorvan.xml was last written; 0 when there is none.
    ULONGLONG SettingsWritten() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW((m_folder + L"\\Zorvan.xml").c_str(), GetFileExInfoStandard,
                                    &data))
            return 0;
        return (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) |
               data.ftLastWriteTime.dwLowDateTime;
    }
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
        // The product installed last, of either version: msiexec /x takes
        // its code as well as a package.
        for (const std::wstring& product : InstalledProducts(InstallerPath(Kind::Msi)))
            EXPECT_EQ(RunInstaller(L"msiexec /x " + product + L" /qn" + FolderProperty()).exitCode,
                      0u);
    }

    // A repair of the installation from package: msiexec /fa, or under Wine,
    // whose msiexec has no /f, the same through the properties it sets.
    InstallerRun Repair(const std::wstring& package) const
    {
        return RunInstaller(IsWine()
                                ? L"msiexec /i \"" + package +
                                      L"\" /qn REINSTALL=ALL REINSTALLMODE=amus" + FolderProperty()
                                : L"msiexec /fa \"" + package + L"\" /qn");
    }

    // Installs package with properties as msiexec hands them to Windows
    // Installer, in this process and without a window; the installer's code.
    unsigned long InstallThroughApi(const std::wstring& package,
                                    const std::wstring& properties) const
    {
        ::MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
        ::MsiEnableLogW(INSTALLLOGMODE_VERBOSE, Log().c_str(), 0);
        const UINT code =
            ::MsiInstallProductW(package.c_str(), (properties + FolderProperty()).c_str());
        ::MsiEnableLogW(0, nullptr, 0);
        return code;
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
            GTEST_FAIL() << kInstallersNotBuilt;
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
        // The settings step's error: apply's own words.
        EXPECT_NE(ReadLog(installation.Log()).find(c.logText), std::string::npos)
            << ReadLog(installation.Log());
        // Windows' rollback takes back every file the installation put
        // there; Wine's keeps a permanent component's, as shipped.
        if (IsWine() && installation.Has(L"Zorvan.xml"))
            EXPECT_EQ(installation.Settings(), PayloadSettings()) << "written, not rolled back";
        else
            EXPECT_FALSE(installation.Has(L"Zorvan.xml")) << "not rolled back";
        EXPECT_FALSE(installation.Has(L"tavikcli.exe")) << "not rolled back";
        EXPECT_TRUE(InstalledProducts(InstallerPath(kind)).empty()) << "still registered";
    }
    const bool installed = installation.Has(L"Zorvan.xml");
    const std::string settings = installation.Settings();
    installation.Uninstall();
    EXPECT_FALSE(installation.Has(L"tavik.exe"));
    if (installed)
    {
        EXPECT_EQ(installation.Settings(), settings) << "the user's settings did not stay";
    }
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
    {"NoNickRefused", {nullptr, nullptr, nullptr, nullptr, L"en"}, 2, "Enter another nick."},
    {"ShareNeitherZeroNorOneRefused",
     {L"Bob", nullptr, nullptr, L"yes", nullptr},
     2,
     "SHARE takes 0 or 1, not 'yes'"},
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
        GTEST_FAIL() << kInstallersNotBuilt;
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
        GTEST_FAIL() << kInstallersNotBuilt;
    CInstallation installation(Kind::Nsis, "NsisFileHeld");
    // Over an earlier installation: a folder the setup did not make is refused
    // before any file.
    ASSERT_EQ(RunInstaller(SilentCommand(Kind::Nsis, {L"Bob", nullptr, nullptr, nullptr, nullptr},
                                         installation.Folder(), installation.Log()))
                  .exitCode,
              0u)
        << ReadLog(installation.Log());
    HANDLE held = ::CreateFileW((installation.Folder() + L"\\tavik.exe").c_str(), GENERIC_READ, 0,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    const DWORD start = ::GetTickCount();
    while (!search.found && ::GetTickCount() - start < ScaledWait(15000))
    {
        ::EnumWindows(&FindSetupWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            ::Sleep(50);
    }
    return search.found;
}

// Clicks button 1 once it is enabled; false when it does not become so.
bool ClickWhenEnabled(HWND dialog)
{
    HWND button = ::GetDlgItem(dialog, IDOK);
    const DWORD start = ::GetTickCount();
    while (!::IsWindowEnabled(button) && ::GetTickCount() - start < ScaledWait(30000))
        ::Sleep(50);
    if (!::IsWindowEnabled(button))
        return false;
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
    return true;
}

struct MessageBoxSearch
{
    DWORD pid;
    HWND setup; // the setup's own window, not a message
    HWND found;
};

BOOL CALLBACK FindMessageBox(HWND hWnd, LPARAM lp)
{
    auto* s = reinterpret_cast<MessageBoxSearch*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    wchar_t cls[32] = {};
    ::GetClassNameW(hWnd, cls, 32);
    // A message box's text is its static control 0xFFFF, on Windows and Wine.
    if (pid != s->pid || hWnd == s->setup || !::IsWindowVisible(hWnd) ||
        std::wstring(cls) != L"#32770" || !::GetDlgItem(hWnd, 0xFFFF))
        return TRUE;
    s->found = hWnd;
    return FALSE;
}

// A message box process pid shows beside its window setup, or null.
HWND MessageBoxOf(DWORD pid, HWND setup)
{
    MessageBoxSearch search{pid, setup, nullptr};
    ::EnumWindows(&FindMessageBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a window of another process, its controls' too.
std::wstring TextOf(HWND hWnd)
{
    wchar_t text[2048] = {};
    ::SendMessageW(hWnd, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
    return text;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A later interactive run shows no window of tavik's: the window starts from
// tavik.xml's presets, so its Next would write them over every setting and
// add a second shared folder. It says instead how to change the settings. Its
// folder page takes no other folder than the installed one.
TEST(NsisInteractive, ALaterRunKeepsTheSettingsAndShowsNoWindow)
{
    if (!Built(Kind::Nsis) ||
        ::GetFileAttributesW(InstallerPath(Kind::Nsis, true).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_FAIL() << kInstallersNotBuilt;
    CInstallation installation(Kind::Nsis, "NsisInteractiveLater");
    {
        const CStartedProgram setup(L"\"" + InstallerPath(Kind::Nsis) + L"\" /D=" +
                                    installation.Folder() + L"\\");
        HWND window = SetupWindow(setup.Id());
        ASSERT_TRUE(window) << "no setup window";
        ASSERT_TRUE(ClickWhenEnabled(window)); // Install
        std::wstring image;
        HWND tavik = WaitForAnyTavikWindow(ScaledWait(60000), image);
        ASSERT_TRUE(tavik) << "tavik.exe did not show its window on the first installation";
        DWORD pid = 0;
        ::GetWindowThreadProcessId(tavik, &pid);
        HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
        ASSERT_TRUE(process);
        ::SendMessageW(::GetDlgItem(tavik, 1000), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Alice"));
        ::SendMessageW(::GetDlgItem(tavik, 1015), BM_SETCHECK, BST_CHECKED, 0); // share
        ::PostMessageW(tavik, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(tavik, IDOK)));
        EXPECT_EQ(::WaitForSingleObject(process, 30000), WAIT_OBJECT_0) << "Next did not end it";
        ::CloseHandle(process);
        ASSERT_TRUE(ClickWhenEnabled(window)); // Close
        ASSERT_EQ(setup.WaitForExit(ScaledWait(10000)), std::optional<unsigned long>(0));
    }
    const std::string configured = installation.Settings();
    ASSERT_NE(configured.find("<Nick>Alice</Nick>"), std::string::npos) << configured;
    ASSERT_EQ(CountOf(configured, "<Directory"), 1u) << configured;
    const ULONGLONG written = installation.SettingsWritten();
    const std::string folder = text::WideToUtf8(installation.Folder());

    // Without /D=: the setup finds the folder as an administrator's rerun does.
    for (bool next : {false, true})
    {
        SCOPED_TRACE(next ? "upgrade" : "rerun");
        const CStartedProgram setup(L"\"" + InstallerPath(Kind::Nsis, next) + L"\"");
        HWND window = SetupWindow(setup.Id());
        ASSERT_TRUE(window) << "no setup window";
        // Another folder on the folder page is refused, and the page stays.
        HWND path = nullptr;
        for (int i = 0; i < 200 && !(path && !TextOf(path).empty()); ++i, ::Sleep(50))
            path = ::GetDlgItem(::FindWindowExW(window, nullptr, L"#32770", nullptr), 1019);
        ASSERT_TRUE(path) << "no folder field";
        const std::wstring found = TextOf(path);
        EXPECT_EQ(found, installation.Folder() + L"\\") << "not the installed folder";
        const std::wstring other = installation.Folder() + L" 2";
        ::SendMessageW(path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(other.c_str()));
        ASSERT_TRUE(ClickWhenEnabled(window)); // Install
        HWND refusal = nullptr;
        for (int i = 0; i < 200 && !refusal; ++i, ::Sleep(50))
            refusal = MessageBoxOf(setup.Id(), window);
        if (!refusal) // installed there: its window would outlive the test
        {
            std::wstring image;
            if (HWND tavik = WaitForAnyTavikWindow(10000, image))
                CloseTavikWindow(tavik);
        }
        ASSERT_TRUE(refusal) << "another folder was taken while Zorvan is installed";
        const std::string refused = text::WideToUtf8(TextOf(::GetDlgItem(refusal, 0xFFFF)));
        EXPECT_NE(refused.find("Zorvan is installed in '" + folder + "'"), std::string::npos)
            << refused;
        ::PostMessageW(refusal, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 200 && MessageBoxOf(setup.Id(), window); ++i)
            ::Sleep(50);
        EXPECT_EQ(::GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES) << "made";
        ::SendMessageW(path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(found.c_str()));
        ASSERT_TRUE(ClickWhenEnabled(window)); // Install
        HWND box = nullptr;
        for (int i = 0; i < 600 && !box; ++i)
        {
            std::wstring image;
            if (HWND tavik = WaitForAnyTavikWindow(0, image))
            {
                ADD_FAILURE() << "tavik.exe showed its window: " << text::WideToUtf8(image);
                ASSERT_TRUE(CloseTavikWindow(tavik));
            }
            box = MessageBoxOf(setup.Id(), window);
        }
        ASSERT_TRUE(box) << "no message that the settings are kept";
        const std::string said = text::WideToUtf8(TextOf(::GetDlgItem(box, 0xFFFF)));
        EXPECT_NE(said.find("settings in " + folder + "\\Zorvan.xml are kept as they are"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("\"" + folder + "\\tavikcli.exe\" set \"" + folder + "\" --nick="),
                  std::string::npos)
            << said;
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(ClickWhenEnabled(window)); // Close
        EXPECT_EQ(setup.WaitForExit(ScaledWait(10000)), std::optional<unsigned long>(0));
        EXPECT_EQ(installation.Settings(), configured) << "the settings changed";
        EXPECT_EQ(installation.SettingsWritten(), written) << "Zorvan.xml was written again";
    }
}

// The full interface: tavik.exe's window before the installation, on a
// staged copy, left with Next after a nick is typed, or with Escape. Only
// what was saved travels, as values, to the step that installs: the MSI's
// properties, the NSIS setup's /WINDOW= to its elevated half, which any
// nick the window takes must pass whole.
struct FullInterfaceCase
{
    Kind kind;
    const char* name;
    // Typed into the window, then Next; a value left null stays as the
    // window shows it; no nick at all: Escape.
    Values typed;
};

void PrintTo(const FullInterfaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullInterface : public testing::TestWithParam<FullInterfaceCase>
{
protected:
    void SetUp() override
    {
        if (!Built(GetParam().kind))
            GTEST_FAIL() << kInstallersNotBuilt;
    }
};

TEST_P(FullInterface, TheWindowsValuesReachTheFileAsValues)
{
    const FullInterfaceCase& c = GetParam();
    CInstallation installation(c.kind, c.name);
    // Values on the command line are not the window's: never written.
    const std::wstring command =
        c.kind == Kind::Msi
            ? L"msiexec /i \"" + InstallerPath(Kind::Msi) + L"\" /l*v \"" + installation.Log() +
                  L"\" NICK=Ignored INSTALLFOLDER=\"" + installation.Folder() + L"\\\""
            : L"\"" + InstallerPath(Kind::Nsis) + L"\" /NICK=Ignored /D=" + installation.Folder() +
                  L"\\";
    const CStartedProgram setup(command);
    HWND setupWindow = nullptr;
    if (c.kind == Kind::Nsis)
    {
        setupWindow = SetupWindow(setup.Id());
        ASSERT_TRUE(setupWindow) << "no setup window";
        ASSERT_TRUE(ClickWhenEnabled(setupWindow)); // Install
    }
    std::wstring image;
    HWND tavik = WaitForAnyTavikWindow(ScaledWait(60000), image);
    ASSERT_TRUE(tavik) << "tavik.exe did not show its window";
    // Before the installation, from a copy of the user's own: nothing of it
    // can be in the installation folder yet.
    const std::wstring staging = image.substr(0, image.rfind(L'\\'));
    EXPECT_NE(staging, installation.Folder());
    EXPECT_FALSE(installation.Has(L"Zorvan.xml")) << "installed before the window";
    EXPECT_FALSE(installation.Has(L"tavik.exe")) << "installed before the window";

    if (c.typed.nick)
    {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(tavik, &pid);
        HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
        ASSERT_TRUE(process);
        const std::pair<int, const wchar_t*> texts[] = {
            {1000, c.typed.nick}, {1024, c.typed.ip}, {1012, c.typed.folder}};
        for (const auto& [id, value] : texts)
            if (value)
                ::SendMessageW(::GetDlgItem(tavik, id), WM_SETTEXT, 0,
                               reinterpret_cast<LPARAM>(value));
        const std::pair<int, bool> checks[] = {
            {1015, c.typed.share && c.typed.share == std::wstring(L"1")},
            {1002, c.typed.language && c.typed.language == std::wstring(L"ru")}};
        for (const auto& [id, checked] : checks)
            if (checked)
                ::SendMessageW(::GetDlgItem(tavik, id), BM_SETCHECK, BST_CHECKED, 0);
        ::PostMessageW(tavik, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(tavik, IDOK)));
        EXPECT_EQ(::WaitForSingleObject(process, 30000), WAIT_OBJECT_0) << "Next did not end it";
        ::CloseHandle(process);
    }
    else
        ASSERT_TRUE(CloseTavikWindow(tavik));

    if (setupWindow) // Close, once the elevated half has ended
    {
        const bool closed = ClickWhenEnabled(setupWindow);
        HWND box = closed ? nullptr : MessageBoxOf(setup.Id(), setupWindow);
        ASSERT_TRUE(closed) << (box ? text::WideToUtf8(TextOf(::GetDlgItem(box, 0xFFFF)))
                                    : std::string("no message either"));
    }
    EXPECT_EQ(setup.WaitForExit(ScaledWait(180000)), std::optional<unsigned long>(0))
        << (c.kind == Kind::Msi ? ReadLog(installation.Log())
                                : ReadLog(installation.Folder() + L"\\zorvan-setup.log"));
    const std::string settings = installation.Settings();
    EXPECT_EQ(::GetFileAttributesW(staging.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the staging folder stayed";
    if (!c.typed.nick)
    {
        EXPECT_EQ(settings, PayloadSettings()) << "applied what nobody saved";
        return;
    }
    EXPECT_NE(settings.find("<Nick>" + text::WideToUtf8(c.typed.nick) + "</Nick>"),
              std::string::npos)
        << settings;
    // The installation's language file, not the staging copy's; what the
    // window showed and nobody changed, as apply's presets give it.
    EXPECT_EQ(settings, DirectApply(installation.Folder(), c.typed));
}

const FullInterfaceCase kFullInterfaceCases[] = {
    {Kind::Msi, "MsiWindowNext", {L"Alice", nullptr, nullptr, nullptr, nullptr}},
    {Kind::Msi, "MsiWindowEveryValue", {L"Bob", L"10.0.0.9", L"C:\\Zorvan downloads", L"1", L"ru"}},
    {Kind::Msi, "MsiWindowEscape", {}},
    {Kind::Nsis, "NsisWindowNext", {L"Alice", nullptr, nullptr, nullptr, nullptr}},
    {Kind::Nsis, "NsisWindowEveryValue", {L"Bob", L"10.0.0.9", L"C:\\Zorvan downloads", L"1", L"ru"}},
    {Kind::Nsis, "NsisWindowEscape", {}},
    // Every character the setup's command line gives a meaning to.
    {Kind::Nsis,
     "NsisWindowAwkwardNick",
     {L"Al \"x\" 'y' `z` /D=C:\\ /S|%41", nullptr, nullptr, nullptr, nullptr}},
};

INSTANTIATE_TEST_SUITE_P(Installers, FullInterface, testing::ValuesIn(kFullInterfaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Why someone other than SYSTEM and the administrators may change folder, or
// "" when nobody else may: the rights it must have before a program runs from
// it with the installer's.
std::string OthersMayChange(const std::wstring& folder)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS)
        return "its rights cannot be read";
    std::string why;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(sd, &control, &revision);
    if (!(control & SE_DACL_PROTECTED))
        why = "it inherits the rights of the folder above";
    else if (!dacl)
        why = "it has no access control list: everybody may change it";
    const DWORD change = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD |
                         FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                         GENERIC_ALL;
    for (DWORD i = 0; why.empty() && dacl && i < dacl->AceCount; ++i)
    {
        ACE_HEADER* ace = nullptr;
        if (!::GetAce(dacl, i, reinterpret_cast<void**>(&ace)) ||
            ace->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
        PSID sid = &allowed->SidStart;
        if (!(allowed->Mask & change) || ::IsWellKnownSid(sid, WinLocalSystemSid) ||
            ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
            continue;
        why = "a rule lets others change it";
    }
    ::LocalFree(sd);
    return why;
}

// Whether this file system keeps the rights a program gives a folder (Wine
// keeps them only where the file system has extended attributes).
bool KeepsFolderRights()
{
    CTempFolder probe("RightsProbe");
    const std::wstring folder = text::Utf8ToWide(probe.Path());
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", SDDL_REVISION_1, &sd, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
    const DWORD set =
        ::SetNamedSecurityInfoW(const_cast<wchar_t*>(folder.c_str()), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, dacl, nullptr);
    ::LocalFree(sd);
    return set == ERROR_SUCCESS && OthersMayChange(folder).empty();
}

// The life of one installation: the first version with values, the next one
// over it with values the command line cannot carry (refused, nothing
// changed), without values (the settings kept) and with new ones (written); a
// repair (MSI) that keeps the file and starts nothing; a removal that leaves
// the user's settings.
struct Refusal
{
    const wchar_t* parameter; // as it is put on the command line
    const char* logText;      // in the log, where the installer writes it there
    // MSI: given to MsiInstallProduct as msiexec would give it. Wine's msiexec
    // drops the doubled quote that Windows' passes on as one quote.
    bool api;
};

struct LifeCase
{
    Kind kind;
    std::vector<Refusal> refusals;
    const wchar_t* nextNick;   // the new values' nick
    const char* nextNickSaved; // as Zorvan.xml holds it
};

void PrintTo(const LifeCase& c, std::ostream* os)
{
    PrintTo(c.kind, os);
}

class LifeCycle : public testing::TestWithParam<LifeCase>
{
protected:
    void SetUp() override
    {
        const Kind kind = GetParam().kind;
        if (!Built(kind) ||
            ::GetFileAttributesW(InstallerPath(kind, true).c_str()) == INVALID_FILE_ATTRIBUTES)
            GTEST_FAIL() << kInstallersNotBuilt;
    }
};

TEST_P(LifeCycle, KeepsTheSettingsAndRunsNothingUnasked)
{
    const LifeCase& c = GetParam();
    CInstallation installation(c.kind, c.kind == Kind::Nsis ? "NsisLife" : "MsiLife");
    const Values first{L"Alice", L"10.1.2.3", L"D:\\Downloads\\", L"1", L"en"};
    InstallerRun run =
        RunInstaller(SilentCommand(c.kind, first, installation.Folder(), installation.Log()));
    ASSERT_EQ(run.exitCode, 0u) << ReadLog(installation.Log());
    const std::string configured = installation.Settings();
    ASSERT_NE(configured.find("<Nick>Alice</Nick>"), std::string::npos) << configured;
    const ULONGLONG written = installation.SettingsWritten();
    // The folder's rights: InstalledFolder below.

    for (const Refusal& refusal : c.refusals)
    {
        if (refusal.api)
            run.exitCode =
                installation.InstallThroughApi(InstallerPath(c.kind, true), refusal.parameter);
        else
        {
            std::wstring command =
                SilentCommand(c.kind, {}, installation.Folder(), installation.Log(), true);
            // Before the installation folder, which NSIS wants last.
            command.insert(command.rfind(c.kind == Kind::Nsis ? L" /D=" : L" INSTALLFOLDER="),
                           L" " + std::wstring(refusal.parameter));
            run = RunInstaller(command);
            EXPECT_EQ(run.window, L"") << text::WideToUtf8(refusal.parameter);
        }
        // MSI: apply's refusal in the settings step, after the old version's
        // removal, which the rollback undoes.
        EXPECT_EQ(run.exitCode, c.kind == Kind::Nsis ? 2u : InstallFailedCode())
            << text::WideToUtf8(refusal.parameter);
        EXPECT_NE(ReadLog(installation.Log()).find(refusal.logText), std::string::npos)
            << ReadLog(installation.Log());
        EXPECT_EQ(installation.Settings(), configured) << text::WideToUtf8(refusal.parameter);
        EXPECT_TRUE(installation.Has(L"tavikcli.exe")) << "the installation did not stay";
    }

    run = RunInstaller(SilentCommand(c.kind, {}, installation.Folder(), installation.Log(), true));
    EXPECT_EQ(run.exitCode, 0u) << "upgrade without values: " << ReadLog(installation.Log());
    EXPECT_EQ(run.window, L"");
    EXPECT_EQ(installation.Settings(), configured) << "the upgrade lost the settings";
    EXPECT_EQ(installation.SettingsWritten(), written) << "apply ran without values";
    if (c.kind == Kind::Msi)
    {
        EXPECT_EQ(InstalledProducts(InstallerPath(Kind::Msi)).size(), 1u) << "both versions";
    }

    run = RunInstaller(SilentCommand(c.kind, {c.nextNick, nullptr, nullptr, L"0", nullptr},
                                     installation.Folder(), installation.Log(), true));
    EXPECT_EQ(run.exitCode, 0u) << "new values: " << ReadLog(installation.Log());
    const std::string renewed = installation.Settings();
    EXPECT_NE(renewed.find(std::string("<Nick>") + c.nextNickSaved + "</Nick>"), std::string::npos)
        << renewed;
    const ULONGLONG rewritten = installation.SettingsWritten();

    if (c.kind == Kind::Msi)
    {
        run = installation.Repair(InstallerPath(Kind::Msi, true));
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.window, L"") << "a window during the repair";
        EXPECT_EQ(installation.Settings(), renewed) << "the repair changed the settings";
        EXPECT_EQ(installation.SettingsWritten(), rewritten) << "the repair ran apply";
    }

    installation.Uninstall();
    EXPECT_FALSE(installation.Has(L"tavikcli.exe"));
    EXPECT_FALSE(installation.Has(L"tavik.exe"));
    EXPECT_EQ(installation.Settings(), renewed) << "the user's settings did not stay";
}

INSTANTIATE_TEST_SUITE_P(
    Installers, LifeCycle,
    testing::Values(
        // NSIS's option parser ends a value at a quote when it begins with one.
        LifeCase{Kind::Nsis,
                 {{L"/NICK=Al\"ice", "/NICK cannot hold a double quote", false}},
                 L"R2\\\\",
                 "R2\\\\"},
        // apply's refusals, in the settings step of the next version.
        LifeCase{Kind::Msi,
                 {{L"NICK=Боб", "The Zorvan protocol cannot carry Cyrillic letters", false},
                  {L"DOWNLOADFOLDER=C:\\a<b\\", "is not a folder Windows can have", false}},
                 L"Bob",
                 "Bob"}),
    [](const auto& info) { return info.param.kind == Kind::Nsis ? "Nsis" : "Msi"; });

// The folder a first installation makes: SYSTEM and the administrators may
// change it, nobody else, before a program runs from it with the installer's
// rights. Where the system keeps no folder's rights, or the installer applies
// none, there is nothing to look at: said by name.
class InstalledFolder : public testing::TestWithParam<Kind>
{
};

TEST_P(InstalledFolder, OnlyAdministratorsMayChangeIt)
{
    const Kind kind = GetParam();
    if (!Built(kind))
        GTEST_FAIL() << kInstallersNotBuilt;
    if (!KeepsFolderRights())
        GTEST_SKIP() << "this system does not keep a folder's rights";
    if (kind == Kind::Msi && IsWine())
        GTEST_SKIP() << "Wine's msi does not apply MsiLockPermissionsEx";
    CInstallation installation(kind, kind == Kind::Nsis ? "NsisRights" : "MsiRights");
    const Values values{L"Alice", nullptr, nullptr, nullptr, nullptr};
    const InstallerRun run =
        RunInstaller(SilentCommand(kind, values, installation.Folder(), installation.Log()));
    ASSERT_EQ(run.exitCode, 0u) << ReadLog(installation.Log());
    EXPECT_EQ(OthersMayChange(installation.Folder()), "");
}

INSTANTIATE_TEST_SUITE_P(Installers, InstalledFolder, testing::Values(Kind::Nsis, Kind::Msi),
                         [](const auto& info) { return info.param == Kind::Nsis ? "Nsis" : "Msi"; });

} // namespace
