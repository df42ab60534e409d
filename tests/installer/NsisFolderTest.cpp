// The NSIS setup's installation folder as administrators meet it: a folder
// it makes, an earlier installation it installs over, every other folder
// refused untouched; where it logs; how it finds its folder again after an
// upgrade or an uninstallation; and a newer version it will not go back from.
#include "../common/ConsoleRun.h"
#include "../common/TempFolder.h"
#include "InstallerRun.h"
#include "text/Utf8.h"
#include "file/WholeFile.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include <functional>
#include <map>

namespace
{

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zorvan";
const wchar_t kKeptKey[] = L"Software\\Zorvan";

std::wstring SetupProgram(bool next = false)
{
    return BuiltProgram(next ? L"installers\\next\\zorvan-setup.exe"
                             : L"installers\\zorvan-setup.exe");
}

bool Built()
{
    return ::GetFileAttributesW(SetupProgram().c_str()) != INVALID_FILE_ATTRIBUTES &&
           ::GetFileAttributesW(SetupProgram(true).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    return file::ReadWholeFile(path, bytes) ? bytes : "(no file)";
}

std::string ReadLog(const std::wstring& path)
{
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0)
        return bytes;
    return text::WideToUtf8(std::wstring_view(reinterpret_cast<const wchar_t*>(bytes.data() + 2),
                                              (bytes.size() - 2) / sizeof(wchar_t)));
}

// Every file and folder below folder by its path there, with its bytes and
// when it was last written: what "byte for byte as before" compares.
using Snapshot = std::map<std::wstring, std::string>;

void AddToSnapshot(const std::wstring& folder, const std::wstring& relative, Snapshot& snapshot)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + relative + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = relative + L"\\" + name;
        const std::string written = std::to_string(data.ftLastWriteTime.dwHighDateTime) + ":" +
                                    std::to_string(data.ftLastWriteTime.dwLowDateTime);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            snapshot[path + L"\\"] = written;
            AddToSnapshot(folder, path, snapshot);
        }
        else
            snapshot[path] = written + " " + ReadBytes(folder + path);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

Snapshot TakeSnapshot(const std::wstring& folder)
{
    Snapshot snapshot;
    AddToSnapshot(folder, L"", snapshot);
    return snapshot;
}

// A string value under HKLM in this process's view (the 64-bit setup's);
// "" when there is none.
std::wstring RegistryValue(const wchar_t* key, const wchar_t* name)
{
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return std::wstring();
    return value;
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// One NSIS installation in a fresh folder (a Cyrillic name with a blank),
// removed at the end with the registry's memory of it; the user's settings
// go with the test's folder.
class CNsisInstallation
{
public:
    explicit CNsisInstallation(const std::string& tag)
        : m_temp(tag), m_folder(text::Utf8ToWide(m_temp.Path()) + L"\\Клиент Zorvan")
    {
    }
    ~CNsisInstallation()
    {
        Uninstall();
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kKeptKey, L"KeptFolder");
    }
    CNsisInstallation(const CNsisInstallation&) = delete;
    CNsisInstallation& operator=(const CNsisInstallation&) = delete;

    const std::wstring& Folder() const { return m_folder; }
    std::wstring Temp() const { return text::Utf8ToWide(m_temp.Path()); }
    std::wstring Log() const { return text::Utf8ToWide(m_temp.PathOf("setup.log")); }
    std::string LogText() const { return ReadLog(Log()); }
    bool Has(const wchar_t* name) const { return Exists(m_folder + L"\\" + name); }
    std::string Settings() const { return ReadBytes(m_folder + L"\\Zorvan.xml"); }

    // Runs a silent setup with options (as typed, each with its leading
    // blank), its log in the test's folder; folder "" leaves /D= out.
    unsigned long Run(bool next, const std::wstring& options, const std::wstring& folder) const
    {
        std::wstring command = L"\"" + SetupProgram(next) + L"\" /S /LOG=\"" + Log() + L"\"" + options;
        if (!folder.empty())
            command += L" /D=" + folder;
        const InstallerRun run = RunInstaller(command);
        EXPECT_EQ(run.window, L"") << "a window showed during a silent installation";
        return run.exitCode;
    }

    // Removes the installation and waits for it: run in place (_?=), the
    // uninstaller leaves itself, which goes then.
    void Uninstall() const
    {
        if (!Has(L"uninstall.exe"))
            return;
        EXPECT_EQ(RunInstaller(QuoteArgument(m_folder + L"\\uninstall.exe") + L" /S _?=" + m_folder)
                      .exitCode,
                  0u);
        ::DeleteFileW((m_folder + L"\\uninstall.exe").c_str());
    }

private:
    CTempFolder m_temp;
    std::wstring m_folder;
};

class NsisFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Built())
            GTEST_FAIL() << kInstallersNotBuilt;
    }
};

// A folder the setup must not take: how the test makes it, the /D= given,
// and the reason the log must give.
struct RefusedCase
{
    const char* name;
    std::function<std::wstring(const std::wstring& temp)> folder; // makes it, answers /D=
    const char* reason;
};

const RefusedCase kRefused[] = {
    {"SomeonesFiles",
     [](const std::wstring& temp)
     {
         const std::wstring theirs = temp + L"\\theirs";
         ::CreateDirectoryW(theirs.c_str(), nullptr);
         WriteWholeFile(theirs + L"\\notes.txt", "mine\r\n");
         return theirs;
     },
     "exists and is not an earlier installation"},
    {"SomeonesEmptyFolder",
     [](const std::wstring& temp)
     {
         ::CreateDirectoryW((temp + L"\\empty").c_str(), nullptr);
         return temp + L"\\empty";
     },
     "exists and is not an earlier installation"},
    {"NetworkPath", [](const std::wstring&) { return std::wstring(L"\\\\server\\share\\Zorvan"); },
     "is a network or device path"},
    {"DriveRoot", [](const std::wstring&) { return std::wstring(L"C:\\"); }, "is a drive's root"},
};

TEST_F(NsisFolder, RefusesEveryFolderNotItsOwnUntouched)
{
    for (const RefusedCase& c : kRefused)
    {
        SCOPED_TRACE(c.name);
        CNsisInstallation installation(std::string("NsisRefused") + c.name);
        const std::wstring folder = c.folder(installation.Temp());
        const Snapshot before = TakeSnapshot(installation.Temp());
        const std::wstring registered = RegistryValue(kUninstallKey, L"InstallLocation");

        EXPECT_EQ(installation.Run(false, L" /NICK=Bob", folder), 2u) << installation.LogText();
        const std::string log = installation.LogText();
        EXPECT_NE(log.find("the installation folder cannot be used"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_EQ(log.find("Running: tavikcli.exe"), std::string::npos) << log;

        Snapshot after = TakeSnapshot(installation.Temp());
        after.erase(L"\\setup.log");
        EXPECT_EQ(after, before) << "the folder changed";
        EXPECT_FALSE(Exists(L"C:\\uninstall.exe") || Exists(L"C:\\tavikcli.exe"));
        EXPECT_EQ(RegistryValue(kUninstallKey, L"InstallLocation"), registered);
    }
}

TEST_F(NsisFolder, InstallsOverItselfAndFindsItsFolderWithoutD)
{
    CNsisInstallation installation("NsisAgain");
    ASSERT_EQ(installation.Run(false, L" /NICK=Alice /SHARE=1", installation.Folder()), 0u)
        << installation.LogText();
    const std::string configured = installation.Settings();
    ASSERT_NE(configured.find("<Nick>Alice</Nick>"), std::string::npos) << configured;
    EXPECT_EQ(RegistryValue(kUninstallKey, L"InstallLocation"), installation.Folder());
    const std::wstring version = RegistryValue(kUninstallKey, L"DisplayVersion");

    // The same version again, then the next one, neither told the folder.
    for (bool next : {false, true})
    {
        SCOPED_TRACE(next ? "upgrade" : "reinstallation");
        ASSERT_EQ(installation.Run(next, L"", L""), 0u) << installation.LogText();
        const std::string log = installation.LogText();
        EXPECT_NE(log.find("is an earlier installation that only administrators can change"),
                  std::string::npos)
            << log;
        EXPECT_EQ(installation.Settings(), configured) << "the settings were not kept";
        EXPECT_EQ(RegistryValue(kUninstallKey, L"InstallLocation"), installation.Folder());
    }
    EXPECT_NE(RegistryValue(kUninstallKey, L"DisplayVersion"), version) << "not upgraded";
    EXPECT_TRUE(installation.Has(L"tavikcli.exe") && installation.Has(L"uninstall.exe"));
}

// A later run given one value changes that value alone: no nick is needed,
// and every other byte stays as the first run wrote it, in an upgrade too.
TEST_F(NsisFolder, ALaterRunWithOneValueChangesThatValueAlone)
{
    CNsisInstallation installation("NsisOneValue");
    ASSERT_EQ(installation.Run(false, L" /NICK=Alice /SHARE=1 /LANGUAGE=en", installation.Folder()),
              0u)
        << installation.LogText();
    std::string expected = installation.Settings();
    const size_t language = expected.find("\\english.xml</LanguageFile>");
    ASSERT_NE(language, std::string::npos) << expected;
    expected.replace(language, std::string("\\english.xml").size(), "\\russian.xml");

    ASSERT_EQ(installation.Run(true, L" /LANGUAGE=ru", L""), 0u) << installation.LogText();
    EXPECT_NE(installation.LogText().find("Running: tavikcli.exe set"), std::string::npos)
        << installation.LogText();
    EXPECT_EQ(installation.Settings(), expected);

    // The same value again writes nothing.
    ASSERT_EQ(installation.Run(true, L" /LANGUAGE=ru", L""), 0u) << installation.LogText();
    EXPECT_NE(installation.LogText().find("unchanged: "), std::string::npos)
        << installation.LogText();
    EXPECT_EQ(installation.Settings(), expected);
}

// Lets everybody write into folder: on Windows through an entry for Users;
// under Wine, which keeps no entries and reads a folder's unix mode as its
// rights, through the mode.
bool LetOthersWrite(const std::wstring& folder)
{
    if (!IsWine())
    {
        EXPLICIT_ACCESS_W entry{};
        entry.grfAccessPermissions = FILE_GENERIC_WRITE;
        entry.grfAccessMode = GRANT_ACCESS;
        entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
        entry.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        entry.Trustee.ptstrName = const_cast<wchar_t*>(L"BUILTIN\\Users");
        PACL old = nullptr, changed = nullptr;
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &old, nullptr, &sd) != ERROR_SUCCESS)
            return false;
        bool done = ::SetEntriesInAclW(1, &entry, old, &changed) == ERROR_SUCCESS &&
                    ::SetNamedSecurityInfoW(const_cast<wchar_t*>(folder.c_str()), SE_FILE_OBJECT,
                                            DACL_SECURITY_INFORMATION, nullptr, nullptr, changed,
                                            nullptr) == ERROR_SUCCESS;
        ::LocalFree(changed);
        ::LocalFree(sd);
        return done;
    }
    using UnixName = char*(__cdecl*)(const wchar_t*);
    // Through the generic function type, which any function pointer may
    // pass through: the export is not a FARPROC's shape.
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(folder.c_str()) : nullptr;
    if (!name)
        return false;
    const std::wstring path = text::Utf8ToWide(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    // Wine starts a unix program as it starts a Windows one.
    CStartedProgram chmod(L"Z:\\bin\\chmod o+w " + QuoteArgument(path));
    chmod.WaitForExit(10000);
    return true;
}

TEST_F(NsisFolder, RefusesAnEarlierInstallationOthersMayChangeUntouched)
{
    CNsisInstallation installation("NsisOpened");
    ASSERT_EQ(installation.Run(false, L" /NICK=Alice", installation.Folder()), 0u)
        << installation.LogText();
    ASSERT_TRUE(LetOthersWrite(installation.Folder()));
    const Snapshot before = TakeSnapshot(installation.Folder());

    EXPECT_EQ(installation.Run(true, L" /NICK=Bob", L""), 2u);
    const std::string log = installation.LogText();
    EXPECT_NE(log.find("the installation folder cannot be used: '" +
                       text::WideToUtf8(installation.Folder()) + "'"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Running: tavikcli.exe"), std::string::npos) << log;
    EXPECT_EQ(TakeSnapshot(installation.Folder()), before) << "the installation changed";
}

// A /D= while Zorvan is installed: the installed folder, however spelt, is
// installed over; another one would take the registry's record from the
// installation there, which nothing could then remove.
struct OtherFolderCase
{
    const char* name;
    bool next;    // the later version
    bool logFile; // /LOG=; else the reason goes to standard error
    std::function<std::wstring(const std::wstring& installed, const std::wstring& temp)> folder;
    unsigned long exitCode; // 0: installed over the installation
};

const OtherFolderCase kOtherFolders[] = {
    {"AnotherFolder", false, true,
     [](const std::wstring&, const std::wstring& temp) { return temp + L"\\Другой Zorvan"; }, 2},
    {"AnotherFolderUpgradingWithoutLog", true, false,
     [](const std::wstring&, const std::wstring& temp) { return temp + L"\\Другой Zorvan\\"; }, 2},
    {"TheSameInOtherCaseWithABackslash", true, true,
     [](const std::wstring& installed, const std::wstring&)
     {
         std::wstring upper = installed + L"\\";
         ::CharUpperW(upper.data());
         return upper;
     },
     0},
};

TEST_F(NsisFolder, RefusesAnotherFolderWhileInstalledWithNothingChanged)
{
    for (const OtherFolderCase& c : kOtherFolders)
    {
        SCOPED_TRACE(c.name);
        CNsisInstallation installation(std::string("NsisMoved") + c.name);
        ASSERT_EQ(installation.Run(false, L" /NICK=Alice", installation.Folder()), 0u)
            << installation.LogText();
        const std::wstring folder = c.folder(installation.Folder(), installation.Temp());
        const Snapshot before = TakeSnapshot(installation.Folder());
        const std::wstring location = RegistryValue(kUninstallKey, L"InstallLocation");
        const std::wstring version = RegistryValue(kUninstallKey, L"DisplayVersion");
        const std::wstring command = L"\"" + SetupProgram(c.next) + L"\" /S /NICK=Bob" +
                                     (c.logFile ? L" /LOG=\"" + installation.Log() + L"\"" : L"") +
                                     L" /D=" + folder;
        const ConsoleRun run = RunConsoleLine(SetupProgram(c.next), command, installation.Temp());
        const std::string said = c.logFile ? installation.LogText() : run.err;
        if (c.exitCode == 0)
        {
            EXPECT_EQ(run.exitCode, 0u) << said;
            EXPECT_NE(installation.Settings().find("<Nick>Bob</Nick>"), std::string::npos)
                << installation.Settings();
            EXPECT_NE(RegistryValue(kUninstallKey, L"DisplayVersion"), version) << "not upgraded";
            continue;
        }
        EXPECT_EQ(run.exitCode, 2u) << said;
        EXPECT_NE(said.find("Zorvan is installed in '" + text::WideToUtf8(installation.Folder()) +
                            "'"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("uninstall it first"), std::string::npos) << said;
        EXPECT_FALSE(Exists(installation.Temp() + L"\\Другой Zorvan")) << "the other folder was made";
        EXPECT_EQ(TakeSnapshot(installation.Folder()), before) << "the installation changed";
        EXPECT_EQ(RegistryValue(kUninstallKey, L"InstallLocation"), location);
        EXPECT_EQ(RegistryValue(kUninstallKey, L"DisplayVersion"), version);
    }
}

TEST_F(NsisFolder, RefusesAnOlderVersionOverANewerOneWithNothingChanged)
{
    CNsisInstallation installation("NsisDowngrade");
    ASSERT_EQ(installation.Run(true, L" /NICK=Alice", installation.Folder()), 0u)
        << installation.LogText();
    const Snapshot before = TakeSnapshot(installation.Folder());
    const std::wstring version = RegistryValue(kUninstallKey, L"DisplayVersion");

    EXPECT_EQ(installation.Run(false, L" /NICK=Bob", installation.Folder()), 2u);
    const std::string log = installation.LogText();
    EXPECT_NE(log.find("newer than this setup's"), std::string::npos) << log;
    EXPECT_EQ(TakeSnapshot(installation.Folder()), before) << "the installation changed";
    EXPECT_EQ(RegistryValue(kUninstallKey, L"DisplayVersion"), version);
}

TEST_F(NsisFolder, ALogIntoAMissingFolderStopsItBeforeAnything)
{
    CNsisInstallation installation("NsisLogMissing");
    const std::wstring log = installation.Temp() + L"\\missing\\setup.log";
    // Standard error is caught: a deployment tool that catches it reads why.
    const ConsoleRun run =
        RunConsoleLine(SetupProgram(), L"\"" + SetupProgram() + L"\" /S /NICK=Bob /LOG=\"" + log + L"\" /D=" +
                                    installation.Folder(),
                       installation.Temp());
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_NE(run.err.find("does not exist"), std::string::npos) << run.err;
    EXPECT_FALSE(Exists(installation.Folder())) << "installed without its log";
    EXPECT_FALSE(Exists(installation.Temp() + L"\\missing"));
}

TEST_F(NsisFolder, ARefusalWithoutALogSaysWhyOnStandardError)
{
    CNsisInstallation installation("NsisRefusedNoLog");
    const std::wstring theirs = installation.Temp() + L"\\theirs";
    ::CreateDirectoryW(theirs.c_str(), nullptr);
    const ConsoleRun run = RunConsoleLine(
        SetupProgram(), L"\"" + SetupProgram() + L"\" /S /NICK=Bob /D=" + theirs, installation.Temp());
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_NE(run.err.find("exists and is not an earlier installation"), std::string::npos)
        << run.err;
    EXPECT_FALSE(Exists(theirs + L"\\zorvan-setup.log"));
}

TEST_F(NsisFolder, LogsIntoTheInstallationFolderByDefault)
{
    CNsisInstallation installation("NsisDefaultLog");
    const InstallerRun run = RunInstaller(L"\"" + SetupProgram() + L"\" /S /NICK=Alice /D=" +
                                          installation.Folder());
    EXPECT_EQ(run.exitCode, 0u);
    const std::string log = ReadLog(installation.Folder() + L"\\zorvan-setup.log");
    // From the first line on, those written before the folder was made too.
    EXPECT_EQ(log.rfind("Zorvan setup ", 0), 0u) << log;
    EXPECT_NE(log.find("Zorvan is set up."), std::string::npos) << log;
    installation.Uninstall();
    EXPECT_FALSE(installation.Has(L"zorvan-setup.log")) << "the uninstaller left the log";
}

TEST_F(NsisFolder, TakesUpTheSettingsAnUninstallationLeft)
{
    CNsisInstallation installation("NsisKept");
    ASSERT_EQ(installation.Run(false, L" /NICK=Alice", installation.Folder()), 0u)
        << installation.LogText();
    const std::string configured = installation.Settings();
    installation.Uninstall();
    ASSERT_FALSE(installation.Has(L"tavikcli.exe"));
    ASSERT_EQ(installation.Settings(), configured);

    ASSERT_EQ(installation.Run(false, L"", L""), 0u) << installation.LogText();
    EXPECT_TRUE(installation.Has(L"tavikcli.exe")) << "installed elsewhere";
    EXPECT_EQ(installation.Settings(), configured);
    EXPECT_EQ(RegistryValue(kKeptKey, L"KeptFolder"), L"") << "still remembered as left";
}

} // namespace

namespace
{

// A /LOG= in a folder others may change (Wine shows the host's /tmp so) is
// refused before anything is written, the log itself included: the setup
// opens it by name with administrators' rights.
TEST_F(NsisFolder, RefusesALogInAFolderOthersMayChangeBeforeAnything)
{
    const std::wstring open = kOpenHostFolder;
    if (!OpenHostFolderAtHand())
        GTEST_SKIP() << "needs Wine's view of the host's /tmp; on Windows, real ACLs decide";
    CNsisInstallation installation("NsisOpenLog");
    const std::wstring log = open + L"\\tavik-setup-" + std::to_wstring(::GetTickCount64()) + L".log";
    const ConsoleRun run = RunConsoleLine(
        SetupProgram(), L"\"" + SetupProgram() + L"\" /S /NICK=Bob /LOG=" + log + L" /D=" +
                            installation.Folder(),
        installation.Temp());
    EXPECT_EQ(run.exitCode, 2u) << run.err;
    EXPECT_NE(run.err.find("is in a folder others may change: '" + text::WideToUtf8(open) + "'"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(Exists(log)) << "the log was made";
    EXPECT_FALSE(Exists(installation.Folder())) << "installed";
}

// The uninstaller removes only the installation its uninstall key names: run
// on another folder (_?=), it removes and records nothing there.
TEST_F(NsisFolder, TheUninstallerRefusesAFolderThatIsNotTheInstallation)
{
    CNsisInstallation installation("NsisUninstallOther");
    ASSERT_EQ(installation.Run(false, L" /NICK=Bob", installation.Folder()), 0u)
        << installation.LogText();
    const std::wstring other = installation.Temp() + L"\\other";
    ASSERT_TRUE(::CreateDirectoryW(other.c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(other + L"\\tavik.exe", "someone's"));
    const unsigned long code =
        RunInstaller(QuoteArgument(installation.Folder() + L"\\uninstall.exe") + L" /S _?=" + other)
            .exitCode;
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(ReadBytes(other + L"\\tavik.exe"), "someone's") << "a file of another folder went";
    EXPECT_TRUE(installation.Has(L"tavik.exe")) << "the installation went";
    EXPECT_EQ(RegistryValue(kUninstallKey, L"InstallLocation"), installation.Folder());
    EXPECT_EQ(RegistryValue(kKeptKey, L"KeptFolder"), L"") << "another folder was recorded";
    ::DeleteFileW((other + L"\\tavik.exe").c_str());
    ::RemoveDirectoryW(other.c_str());
}

} // namespace
