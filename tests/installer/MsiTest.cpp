// The example MSI's settings step as an administrator meets it: the package
// holds no elevated action that runs a file or program, no secure property
// names a file, values arrive in Zorvan.xml exactly as given (or are refused
// by apply's own rules, with apply's words in the log), the installation
// folder is remembered, and later runs change only the values given.
#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "../common/TempFolder.h"
#include "InstallerRun.h"
#include "msiaction/ActionData.h"
#include "text/Utf8.h"
#include "file/WholeFile.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <msi.h>
#include <msiquery.h>
#include <objbase.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::wstring Package(bool next = false)
{
    return BuiltProgram(next ? L"installers\\next\\zorvan.msi" : L"installers\\zorvan.msi");
}

bool Built(bool next = false)
{
    return ::GetFileAttributesW(Package(next).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    return file::ReadWholeFile(path, bytes) ? bytes : "(no file)";
}

// A verbose log as UTF-8: UTF-16 with its mark, else UTF-8, else the ANSI
// code page (Wine's msi writes the log in it).
std::string ReadLog(const std::wstring& path)
{
    const std::string bytes = ReadBytes(path);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
        return text::WideToUtf8(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2),
                                             (bytes.size() - 2) / sizeof(wchar_t)));
    if (text::IsValidUtf8(bytes))
        return bytes;
    std::wstring wide(bytes.size(), L'\0');
    wide.resize(::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                      wide.data(), static_cast<int>(wide.size())));
    return text::WideToUtf8(wide);
}

std::wstring FieldOf(MSIHANDLE record, UINT field)
{
    wchar_t empty[1] = {};
    DWORD size = 0;
    ::MsiRecordGetStringW(record, field, empty, &size);
    std::wstring value(size + 1, L'\0');
    size = static_cast<DWORD>(value.size());
    ::MsiRecordGetStringW(record, field, value.data(), &size);
    value.resize(size);
    return value;
}

// The rows query selects from package, each as its fields' text.
std::vector<std::vector<std::wstring>> Rows(const std::wstring& package, const wchar_t* query)
{
    std::vector<std::vector<std::wstring>> rows;
    CMsiHandle database, view;
    if (::MsiOpenDatabaseW(package.c_str(), MSIDBOPEN_READONLY, database.Receive()) !=
            ERROR_SUCCESS ||
        ::MsiDatabaseOpenViewW(database.get(), query, view.Receive()) != ERROR_SUCCESS ||
        ::MsiViewExecute(view.get(), 0) != ERROR_SUCCESS)
    {
        ADD_FAILURE() << "cannot read " << text::WideToUtf8(query);
        return rows;
    }
    for (;;)
    {
        CMsiHandle record;
        if (::MsiViewFetch(view.get(), record.Receive()) != ERROR_SUCCESS)
            break;
        std::vector<std::wstring> row;
        for (UINT i = 1; i <= ::MsiRecordGetFieldCount(record.get()); ++i)
            row.push_back(FieldOf(record.get(), i));
        rows.push_back(row);
    }
    return rows;
}

std::wstring PropertyOf(const std::wstring& package, const wchar_t* name)
{
    for (const auto& row : Rows(package, L"SELECT `Property`, `Value` FROM `Property`"))
        if (row[0] == name)
            return row[1];
    return std::wstring();
}

// Custom action types (the Windows Installer's CustomAction table).
constexpr int kBaseAndSource = 0x3F;
constexpr int kDllInBinary = 1;
constexpr int kErrorAction = 19;
constexpr int kInScript = 0x400;    // deferred, rollback or commit
constexpr int kNoImpersonate = 0x800;

// Every test here needs the built package: one without it has checked nothing.
template <class Param> class BuiltPackage : public testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        if (!Built())
            GTEST_FAIL() << kInstallersNotBuilt;
    }
};

class MsiPackage : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!Built(GetParam()))
            GTEST_FAIL() << kInstallersNotBuilt;
    }
};

TEST_P(MsiPackage, RunsNoFileOrProgramWithTheInstallersRights)
{
    const std::wstring package = Package(GetParam());
    std::set<std::wstring> binaries;
    for (const auto& row : Rows(package, L"SELECT `Name` FROM `Binary`"))
        binaries.insert(row[0]);
    bool applies = false;
    for (const auto& row :
         Rows(package, L"SELECT `Action`, `Type`, `Source`, `Target` FROM `CustomAction`"))
    {
        const int type = std::stoi(row[1]);
        if ((type & kInScript) && (type & kNoImpersonate))
        {
            // Only a DLL of the package's own Binary table: no installed file,
            // no program, no script, nothing a folder or a property names.
            EXPECT_EQ(type & kBaseAndSource, kDllInBinary) << text::WideToUtf8(row[0]);
            EXPECT_TRUE(binaries.count(row[2])) << text::WideToUtf8(row[0]);
        }
        applies = applies || row[0] == L"ApplySettings";
    }
    EXPECT_TRUE(applies) << "no settings step";
}

TEST_P(MsiPackage, NoSecurePropertyNamesAFile)
{
    const std::wstring package = Package(GetParam());
    // The values, the folder, and what the upgrade's search sets.
    std::set<std::wstring> expected = {L"NICK",     L"IP",      L"DOWNLOADFOLDER",
                                       L"SHARE",    L"LANGUAGE", L"INSTALLFOLDER"};
    for (const auto& row : Rows(package, L"SELECT `ActionProperty` FROM `Upgrade`"))
        expected.insert(row[0]);
    std::set<std::wstring> secure;
    std::wstringstream list(PropertyOf(package, L"SecureCustomProperties"));
    for (std::wstring name; std::getline(list, name, L';');)
        secure.insert(name);
    EXPECT_EQ(secure, expected);
}

TEST_P(MsiPackage, RefusesAFolderChosenByOthersThanAdministratorsFirst)
{
    const std::wstring package = Package(GetParam());
    // Without it, Windows sets AdminUser under AlwaysInstallElevated too.
    EXPECT_EQ(PropertyOf(package, L"MSIUSEREALADMINDETECTION"), L"1");
    bool refusal = false;
    for (const auto& row : Rows(package, L"SELECT `Action`, `Type` FROM `CustomAction`"))
        if (row[0] == L"RefuseFolderChoice")
        {
            refusal = true;
            EXPECT_EQ(std::stoi(row[1]) & kBaseAndSource, kErrorAction);
        }
    EXPECT_TRUE(refusal);
    // In both sequences (a quiet installation runs only the second), before
    // the folder is taken from what was remembered and before anything is
    // planned, let alone changed.
    for (const wchar_t* table : {L"InstallUISequence", L"InstallExecuteSequence"})
    {
        std::map<std::wstring, std::pair<int, std::wstring>> steps;
        for (const auto& row : Rows(package, (std::wstring(L"SELECT `Action`, `Sequence`, "
                                                           L"`Condition` FROM `") +
                                              table + L"`")
                                                 .c_str()))
            steps[row[0]] = {std::stoi(row[1]), row[2]};
        ASSERT_TRUE(steps.count(L"RefuseFolderChoice")) << text::WideToUtf8(table);
        const auto& [at, condition] = steps[L"RefuseFolderChoice"];
        EXPECT_LT(at, steps[L"TakeRememberedFolder"].first);
        EXPECT_LT(at, steps[L"CostFinalize"].first);
        EXPECT_NE(condition.find(L"NOT AdminUser"), std::wstring::npos);
        EXPECT_NE(condition.find(L"INSTALLFOLDER ~<> ZorvanProposedFolder"), std::wstring::npos);
    }
}

// The sequence number and condition of action in table.
std::pair<int, std::wstring> StepOf(const std::wstring& package, const wchar_t* table,
                                    const wchar_t* action)
{
    for (const auto& row : Rows(package, (std::wstring(L"SELECT `Action`, `Sequence`, "
                                                       L"`Condition` FROM `") +
                                          table + L"`")
                                             .c_str()))
        if (row[0] == action)
            return {std::stoi(row[1]), row[2]};
    ADD_FAILURE() << text::WideToUtf8(action) << " is not in " << text::WideToUtf8(table);
    return {-1, std::wstring()};
}

// The properties a run has, by name; every other one a condition here may
// read is unset.
using RunProperties = std::map<std::wstring, std::wstring>;

// Whether condition holds for a run with properties, evaluated by Windows
// Installer itself in a session of package that ignores this machine.
bool Holds(const std::wstring& package, const std::wstring& condition,
           const RunProperties& properties)
{
    CMsiHandle session;
    if (::MsiOpenPackageExW(package.c_str(), MSIOPENPACKAGEFLAGS_IGNOREMACHINESTATE,
                            session.Receive()) != ERROR_SUCCESS)
    {
        ADD_FAILURE() << "the package cannot be opened";
        return false;
    }
    for (const wchar_t* name : {L"AdminUser", L"Privileged", L"Installed", L"REMOVE",
                                L"REINSTALL", L"ZORVANFOLDER", L"WIX_UPGRADE_DETECTED",
                                L"ZorvanSettingsFound", L"ZorvanLaterRun", L"NICK", L"IP",
                                L"DOWNLOADFOLDER", L"SHARE", L"LANGUAGE"})
        ::MsiSetPropertyW(session.get(), name, L"");
    ::MsiSetPropertyW(session.get(), L"UILevel", L"2");
    for (const auto& [name, value] : properties)
        ::MsiSetPropertyW(session.get(), name.c_str(), value.c_str());
    return ::MsiEvaluateConditionW(session.get(), condition.c_str()) == MSICONDITION_TRUE;
}

struct ConditionCase
{
    const char* name;
    const wchar_t* table;
    const wchar_t* action;
    RunProperties properties;
    bool runs;
};

void PrintTo(const ConditionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Who may change the settings on a later run, and what a later run shows
// and checks: each action's own condition, as the package holds it,
// evaluated for the runs that matter. A standard user's later run with
// values is refused before anything changes; a later run without values,
// whoever starts it, is planned and checked as any other; a later run never
// shows the window.
const ConditionCase kConditionCases[] = {
    {"StandardUsersValuesOnALaterRunAreRefused", L"InstallExecuteSequence", L"RefuseLaterValues",
     {{L"ZorvanLaterRun", L"1"}, {L"NICK", L"Eve"}}, true},
    {"EachValueAloneCounts", L"InstallExecuteSequence", L"RefuseLaterValues",
     {{L"ZorvanLaterRun", L"1"}, {L"DOWNLOADFOLDER", L"C:\\x\\"}}, true},
    {"AnAdministratorsValuesAreTaken", L"InstallExecuteSequence", L"RefuseLaterValues",
     {{L"ZorvanLaterRun", L"1"}, {L"NICK", L"Eve"}, {L"AdminUser", L"1"}}, false},
    {"PrivilegedIsNoAdministrator", L"InstallExecuteSequence", L"RefuseLaterValues",
     {{L"ZorvanLaterRun", L"1"}, {L"SHARE", L"1"}, {L"Privileged", L"1"}}, true},
    {"AFirstInstallationTakesValues", L"InstallExecuteSequence", L"RefuseLaterValues",
     {{L"NICK", L"Eve"}}, false},
    {"ALaterRunWithoutValuesIsNotRefused", L"InstallExecuteSequence", L"RefuseLaterValues",
     {{L"ZorvanLaterRun", L"1"}}, false},
    {"TheProductInstalledIsALaterRun", L"InstallExecuteSequence", L"MarkLaterRun",
     {{L"Installed", L"00:00:00"}}, true},
    {"AnUpgradeIsALaterRun", L"InstallExecuteSequence", L"MarkLaterRun",
     {{L"WIX_UPGRADE_DETECTED", L"{00000000-0000-0000-0000-000000000001}"}}, true},
    {"TheRememberedFolderIsALaterRun", L"InstallExecuteSequence", L"MarkLaterRun",
     {{L"ZORVANFOLDER", L"D:\\Apps\\Zorvan\\"}}, true},
    {"SettingsInTheFolderAreALaterRun", L"InstallExecuteSequence", L"MarkLaterRun",
     {{L"ZorvanSettingsFound", L"1"}}, true},
    {"NothingEarlierIsAFirstInstallation", L"InstallExecuteSequence", L"MarkLaterRun", {}, false},
    {"AQuietLaterRunWithoutValuesIsDecidedByTheStep", L"InstallExecuteSequence",
     L"ScheduleSettings", {{L"ZorvanLaterRun", L"1"}}, true},
    {"ARepairWritesNoSettings", L"InstallExecuteSequence", L"ScheduleSettings",
     {{L"ZorvanLaterRun", L"1"}, {L"REINSTALL", L"ALL"}, {L"NICK", L"Eve"}}, false},
    {"TheFolderIsCheckedWithoutValues", L"InstallExecuteSequence", L"CheckInstallFolder", {}, true},
    {"TheFolderIsCheckedOnAnUpgrade", L"InstallExecuteSequence", L"CheckInstallFolder",
     {{L"ZorvanLaterRun", L"1"}, {L"WIX_UPGRADE_DETECTED", L"{00000000-0000-0000-0000-000000000001}"}},
     true},
    {"TheFolderIsCheckedOnARepair", L"InstallExecuteSequence", L"CheckCreatedFolder",
     {{L"Installed", L"00:00:00"}, {L"REINSTALL", L"ALL"}}, true},
    {"ARemovalChecksNoFolder", L"InstallExecuteSequence", L"CheckCreatedFolder",
     {{L"Installed", L"00:00:00"}, {L"REMOVE", L"ALL"}}, false},
    {"TheWindowShowsOnAFirstInstallation", L"InstallUISequence", L"StageAndRunTavik",
     {{L"UILevel", L"5"}}, true},
    {"TheWindowNeverShowsOnALaterRun", L"InstallUISequence", L"StageAndRunTavik",
     {{L"UILevel", L"5"}, {L"ZorvanLaterRun", L"1"}}, false},
    {"ALaterRunSaysTheSettingsAreKept", L"InstallUISequence", L"TellSettingsKept",
     {{L"UILevel", L"5"}, {L"ZorvanLaterRun", L"1"}}, true},
    {"AFirstInstallationHasTheWindowInstead", L"InstallUISequence", L"TellSettingsKept",
     {{L"UILevel", L"5"}}, false},
};

class MsiConditions : public BuiltPackage<ConditionCase>
{
};

TEST_P(MsiConditions, HoldForTheRunsTheyAreFor)
{
    const ConditionCase& c = GetParam();
    const std::wstring condition = StepOf(Package(), c.table, c.action).second;
    EXPECT_EQ(Holds(Package(), condition, c.properties), c.runs) << text::WideToUtf8(condition);
}

INSTANTIATE_TEST_SUITE_P(Installers, MsiConditions, testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the planning hands the settings step, read back as the step reads
// it: the package opened in this process, the values set as msiexec's
// command line or the window's interface sets them, the scheduling action
// run alone (MsiDoAction), and its CustomActionData decoded. Every value
// arrives as given, whatever it holds; a value not given is no field's
// value; the run's kind travels as its fields.
struct ScheduledCase
{
    const char* name;
    std::vector<std::pair<std::wstring, std::wstring>> properties;
    std::map<std::wstring, std::wstring> fields; // expected, beside INSTALLFOLDER and SHIPPED
};

void PrintTo(const ScheduledCase& c, std::ostream* os)
{
    *os << c.name;
}

class MsiScheduledData : public BuiltPackage<ScheduledCase>
{
};

TEST_P(MsiScheduledData, CarriesEveryValueAsGiven)
{
    const ScheduledCase& c = GetParam();
    CTempFolder folder("MsiScheduled");
    const std::wstring installFolder = text::Utf8ToWide(folder.Path()) + L"\\Zorvan\\";
    ::MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    std::wstring data;
    {
        CMsiHandle session;
        ASSERT_EQ(::MsiOpenPackageW(Package().c_str(), session.Receive()), 0u);
        ::MsiSetPropertyW(session.get(), L"INSTALLFOLDER", installFolder.c_str());
        for (const auto& [name, value] : c.properties)
            ::MsiSetPropertyW(session.get(), name.c_str(), value.c_str());
        ASSERT_EQ(::MsiDoActionW(session.get(), L"ScheduleSettings"), 0u);
        DWORD size = 0;
        wchar_t none[1] = L"";
        ::MsiGetPropertyW(session.get(), L"ApplySettings", none, &size);
        data.resize(size + 1);
        ++size;
        ASSERT_EQ(::MsiGetPropertyW(session.get(), L"ApplySettings", data.data(), &size), 0u);
        data.resize(size);
    }
    ActionFields fields;
    ASSERT_TRUE(DecodeActionData(data, fields)) << text::WideToUtf8(data);
    EXPECT_EQ(fields[L"INSTALLFOLDER"], installFolder);
    EXPECT_EQ(fields[L"SHIPPED"].size(), 64u) << "not the package's SHA-256";
    fields.erase(L"INSTALLFOLDER");
    fields.erase(L"SHIPPED");
    for (auto field = fields.begin(); field != fields.end();)
        field = field->second.empty() ? fields.erase(field) : std::next(field);
    EXPECT_EQ(fields, c.fields);
}

// A standard user's first installation unless a case says otherwise:
// AdminUser cleared (Wine sets it for everyone).
const ScheduledCase kScheduledCases[] = {
    {"EveryValue",
     {{L"AdminUser", L""},
      {L"NICK", L"Alice"},
      {L"IP", L"10.1.2.3"},
      {L"DOWNLOADFOLDER", L"D:\\dl\\"},
      {L"SHARE", L"1"},
      {L"LANGUAGE", L"ru"}},
     {{L"EARLIER", L"0"},
      {L"ADMINUSER", L"0"},
      {L"NICK", L"Alice"},
      {L"IP", L"10.1.2.3"},
      {L"DOWNLOADFOLDER", L"D:\\dl\\"},
      {L"SHARE", L"1"},
      {L"LANGUAGE", L"ru"}}},
    // The field syntax's own characters, quotes, a final backslash, a line
    // break, Cyrillic: nothing in a value is special.
    {"AwkwardValues",
     {{L"AdminUser", L""},
      {L"NICK", L"a;b=3:c\"d\"\r\n"},
      {L"IP", L"none"},
      {L"DOWNLOADFOLDER", L"C:\\Мои;=1:загрузки\\"}},
     {{L"EARLIER", L"0"},
      {L"ADMINUSER", L"0"},
      {L"NICK", L"a;b=3:c\"d\"\r\n"},
      {L"IP", L"none"},
      {L"DOWNLOADFOLDER", L"C:\\Мои;=1:загрузки\\"}}},
    {"LaterRunByAnAdministrator",
     {{L"NICK", L"Bob"}, {L"ZorvanLaterRun", L"1"}, {L"AdminUser", L"1"}},
     {{L"NICK", L"Bob"}, {L"EARLIER", L"1"}, {L"ADMINUSER", L"1"}}},
    {"NothingGiven", {{L"AdminUser", L""}, {L"NICK", L""}}, {{L"EARLIER", L"0"}, {L"ADMINUSER", L"0"}}},
};

INSTANTIATE_TEST_SUITE_P(Installers, MsiScheduledData, testing::ValuesIn(kScheduledCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The refusal of later values is the package's own, the upgrade's own property is the one the
// later run's mark reads, and the folder is checked as the installation is
// planned and again as LocalSystem between the folder's making and the
// first file.
TEST_P(MsiPackage, RefusesLaterValuesAndChecksTheFolderBeforeTheFirstFile)
{
    const std::wstring package = Package(GetParam());
    std::map<std::wstring, int> types;
    for (const auto& row : Rows(package, L"SELECT `Action`, `Type` FROM `CustomAction`"))
        types[row[0]] = std::stoi(row[1]);
    // Its words in the log wherever it runs: an error action's text is only
    // shown, and not everywhere.
    EXPECT_EQ(types[L"RefuseLaterValues"] & (kBaseAndSource | kInScript), kDllInBinary);
    EXPECT_EQ(types[L"CheckCreatedFolder"] & (kBaseAndSource | kInScript | kNoImpersonate),
              kDllInBinary | kInScript | kNoImpersonate);
    const std::wstring mark = StepOf(package, L"InstallExecuteSequence", L"MarkLaterRun").second;
    for (const auto& row : Rows(package, L"SELECT `ActionProperty`, `Attributes` FROM `Upgrade`"))
    {
        // msidbUpgradeAttributesOnlyDetect marks the downgrade's.
        if (!(std::stoi(row[1]) & 2))
        {
            EXPECT_NE(mark.find(row[0]), std::wstring::npos) << text::WideToUtf8(row[0]);
        }
    }

    const wchar_t* execute = L"InstallExecuteSequence";
    const int planned = StepOf(package, execute, L"CheckInstallFolder").first;
    EXPECT_LT(planned, StepOf(package, execute, L"InstallInitialize").first);
    EXPECT_LT(StepOf(package, execute, L"RefuseLaterValues").first,
              StepOf(package, execute, L"InstallInitialize").first);
    EXPECT_LT(StepOf(package, execute, L"MarkLaterRun").first,
              StepOf(package, execute, L"RefuseLaterValues").first);
    const int made = StepOf(package, execute, L"CheckCreatedFolder").first;
    EXPECT_GT(made, StepOf(package, execute, L"CreateFolders").first);
    EXPECT_LT(made, StepOf(package, execute, L"InstallFiles").first);
    EXPECT_LT(StepOf(package, L"InstallUISequence", L"CheckInstallFolder").first,
              StepOf(package, L"InstallUISequence", L"StageAndRunTavik").first);
}

INSTANTIATE_TEST_SUITE_P(Installers, MsiPackage, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Next" : "This"; });

// A fresh installation folder whose path has a space and Cyrillic letters,
// with every installation of the package removed before and after.
class CMsiInstallation
{
public:
    explicit CMsiInstallation(const std::string& tag)
        : m_temp(tag), m_folder(text::Utf8ToWide(m_temp.Path()) + L"\\Папка Зорвана")
    {
        RemoveAll();
    }
    ~CMsiInstallation() { RemoveAll(); }
    CMsiInstallation(const CMsiInstallation&) = delete;
    CMsiInstallation& operator=(const CMsiInstallation&) = delete;

    const std::wstring& Folder() const { return m_folder; }
    std::wstring Log() const { return text::Utf8ToWide(m_temp.PathOf("msi.log")); }
    std::string Settings() const { return ReadBytes(m_folder + L"\\Zorvan.xml"); }
    bool Has(const wchar_t* name) const
    {
        return ::GetFileAttributesW((m_folder + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // msiexec /i /qn with properties (each NAME=value, quoted as msiexec
    // takes it), the folder given unless withFolder is false.
    InstallerRun Install(const std::vector<std::wstring>& properties, bool next = false,
                         bool withFolder = true) const
    {
        std::wstring command =
            L"msiexec /i \"" + Package(next) + L"\" /qn /l*v \"" + Log() + L"\"";
        for (const std::wstring& property : properties)
            command += L" " + property;
        if (withFolder)
            command += FolderProperty();
        return RunInstaller(command);
    }

    // The same through MsiInstallProduct, in this process and without a
    // window, as msiexec hands the properties on: Wine's msiexec drops a
    // doubled quote that Windows' passes on as one.
    unsigned long InstallThroughApi(const std::vector<std::wstring>& properties) const
    {
        std::wstring line;
        for (const std::wstring& property : properties)
            line += property + L" ";
        ::MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
        ::MsiEnableLogW(INSTALLLOGMODE_VERBOSE, Log().c_str(), 0);
        const UINT code = ::MsiInstallProductW(Package().c_str(), (line + FolderProperty()).c_str());
        ::MsiEnableLogW(0, nullptr, 0);
        return code;
    }

    void RemoveAll() const
    {
        // Wine's msiexec removes the files from the folder given again.
        for (const std::wstring& product : InstalledProducts(Package()))
            EXPECT_EQ(RunInstaller(L"msiexec /x " + product + L" /qn" + FolderProperty()).exitCode,
                      0u);
    }

private:
    std::wstring FolderProperty() const { return L" INSTALLFOLDER=\"" + m_folder + L"\\\""; }

    CTempFolder m_temp;
    std::wstring m_folder;
};

// msiexec's quoting: a value in quotes, "" for each quote in it.
std::wstring Property(const wchar_t* name, const std::wstring& value)
{
    std::wstring quoted;
    for (wchar_t c : value)
        quoted += c == L'"' ? L"\"\"" : std::wstring(1, c);
    return std::wstring(name) + L"=\"" + quoted + L"\"";
}

// What tavikcli apply writes with arguments into the payload's Zorvan.xml
// in folder (the same path: the language file's path holds it).
std::string DirectApply(const std::wstring& folder, const std::wstring& arguments)
{
    const std::wstring settings = folder + L"\\Zorvan.xml";
    ::SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!WriteWholeFile(settings, ReadSourceFile("examples/en/Zorvan.xml")))
        return "(payload not written)";
    const ConsoleRun run =
        RunConsole(TavikCliPath(), L"apply " + QuoteArgument(folder) + arguments, folder);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    return ReadBytes(settings);
}

struct ValueCase
{
    const char* name;
    const wchar_t* property;  // as the package takes it
    const wchar_t* value;
    const wchar_t* option;    // tavikcli apply's, for what must be written; null: refused
    const char* logText;      // apply's words in the log, when refused
    bool api = false;         // through MsiInstallProduct (a quote in a value)
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class MsiValues : public BuiltPackage<ValueCase>
{
};

TEST_P(MsiValues, WrittenExactlyOrRefusedWithApplysWords)
{
    const ValueCase& c = GetParam();
    CMsiInstallation installation(c.name);
    std::vector<std::wstring> properties = {Property(c.property, c.value)};
    if (std::wstring(c.property) != L"NICK")
        properties.push_back(L"NICK=Bob");
    InstallerRun run;
    if (c.api)
        run.exitCode = installation.InstallThroughApi(properties);
    else
        run = installation.Install(properties);
    EXPECT_EQ(run.window, L"") << "a window showed during a silent installation";
    const std::string log = ReadLog(installation.Log());
    if (c.option)
    {
        ASSERT_EQ(run.exitCode, 0u) << log;
        const std::string installed = installation.Settings();
        std::wstring arguments = L" " + QuoteArgument(c.option + std::wstring(c.value));
        if (std::wstring(c.property) != L"NICK")
            arguments += L" --nick=Bob";
        EXPECT_EQ(installed, DirectApply(installation.Folder(), arguments));
        // apply's report, in the log.
        EXPECT_NE(log.find("written: " + text::WideToUtf8(installation.Folder()) + "\\Zorvan.xml"),
                  std::string::npos)
            << log;
        return;
    }
    EXPECT_EQ(run.exitCode, InstallFailedCode()) << log;
    EXPECT_NE(log.find(c.logText), std::string::npos) << log;
    EXPECT_FALSE(installation.Has(L"tavikcli.exe")) << "not rolled back";
    EXPECT_TRUE(InstalledProducts(Package()).empty()) << "still registered";
}

const ValueCase kValueCases[] = {
    {"QuoteInNick", L"NICK", L"Al\"ice", L"--nick=", nullptr, true},
    {"BackslashesEndingNick", L"NICK", L"R2\\D2\\\\", L"--nick=", nullptr},
    {"QuoteAndBracketsInFolder", L"DOWNLOADFOLDER", L"D:\\[Zorvan] \"dl\"\\", nullptr,
     "is not a folder Windows can have", true},
    {"FolderWithAngleBracket", L"DOWNLOADFOLDER", L"C:\\a<b\\", nullptr,
     "DOWNLOADFOLDER 'C:\\a<b\\' is not a folder Windows can have"},
    {"DoubledBackslashEndingFolder", L"DOWNLOADFOLDER", L"D:\\dl\\\\", nullptr,
     "is not a folder Windows can have"},
    {"CyrillicNick", L"NICK", L"Боб", nullptr, "The Zorvan protocol cannot carry Cyrillic letters"},
    {"ShareNeitherZeroNorOne", L"SHARE", L"yes", nullptr, "SHARE takes 0 or 1, not 'yes'"},
    {"LanguageNeitherRuNorEn", L"LANGUAGE", L"de", nullptr, "LANGUAGE takes ru or en, not 'de'"},
};

INSTANTIATE_TEST_SUITE_P(Installers, MsiValues, testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What HKLM\Software\Zorvan remembers of the installation folder, in the
// package's own registry view; "" when nothing.
std::wstring RememberedFolder()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Zorvan", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return std::wstring();
    wchar_t value[MAX_PATH * 2] = {};
    DWORD size = sizeof value - sizeof(wchar_t), type = 0;
    const LONG read = ::RegQueryValueExW(key, L"InstallFolder", nullptr, &type,
                                         reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? value : std::wstring();
}

// The second day: an upgrade that does not name the folder finds it and
// keeps the settings.
TEST(MsiLaterRuns, AnUpgradeFindsTheFolderAndKeepsTheSettings)
{
    if (!Built() || !Built(true))
        GTEST_FAIL() << kInstallersNotBuilt;
    CMsiInstallation installation("MsiLater");
    InstallerRun run = installation.Install({L"NICK=Alice", L"IP=10.1.2.3",
                                             L"DOWNLOADFOLDER=\"D:\\Downloads\\\"", L"SHARE=1",
                                             L"LANGUAGE=en"});
    ASSERT_EQ(run.exitCode, 0u) << ReadLog(installation.Log());
    EXPECT_EQ(RememberedFolder(), installation.Folder() + L"\\");
    const std::string configured = installation.Settings();

    run = installation.Install({}, true, false);
    EXPECT_EQ(run.exitCode, 0u) << "upgrade without the folder: " << ReadLog(installation.Log());
    EXPECT_EQ(InstalledProducts(Package()).size(), 1u);
    EXPECT_TRUE(installation.Has(L"tavikcli.exe")) << "installed elsewhere";
    EXPECT_EQ(installation.Settings(), configured) << "the upgrade lost the settings";
    EXPECT_EQ(RememberedFolder(), installation.Folder() + L"\\");
}

// A maintenance run with one value: no nick needed, the rest byte for byte.
TEST(MsiLaterRuns, OneValueChangesOnlyThatOne)
{
    if (!Built())
        GTEST_FAIL() << kInstallersNotBuilt;
    CMsiInstallation installation("MsiOneValue");
    InstallerRun run = installation.Install({L"NICK=Alice", L"IP=10.1.2.3",
                                             L"DOWNLOADFOLDER=\"D:\\Downloads\\\"", L"SHARE=1",
                                             L"LANGUAGE=en"});
    ASSERT_EQ(run.exitCode, 0u) << ReadLog(installation.Log());
    const std::string configured = installation.Settings();

    run = installation.Install({L"LANGUAGE=ru"}, false, false);
    EXPECT_EQ(run.exitCode, 0u) << "one value: " << ReadLog(installation.Log());
    std::string expected = configured;
    const size_t at = expected.find("\\english.xml</LanguageFile>");
    ASSERT_NE(at, std::string::npos) << expected;
    expected.replace(at, 12, "\\russian.xml");
    EXPECT_EQ(installation.Settings(), expected) << "more changed than the language";
}

// A later run of the installed product with one value, as a standard user's
// run has its properties: the package opened and installed in this process
// (MsiOpenPackage, MsiDoAction), with AdminUser as Windows Installer would set
// it for that user. The administrator's run beside it shows that the same
// route writes when it may.
struct LaterValueCase
{
    const char* name;
    const wchar_t* adminUser;
    bool written;
};

void PrintTo(const LaterValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class MsiLaterValues : public BuiltPackage<LaterValueCase>
{
};

TEST_P(MsiLaterValues, AreTakenOnlyFromAnAdministrator)
{
    const LaterValueCase& c = GetParam();
    CMsiInstallation installation(c.name);
    const InstallerRun first = installation.Install({L"NICK=Alice", L"IP=10.1.2.3"});
    ASSERT_EQ(first.exitCode, 0u) << ReadLog(installation.Log());
    const std::string configured = installation.Settings();

    ::MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    ::MsiEnableLogW(INSTALLLOGMODE_VERBOSE, installation.Log().c_str(), 0);
    UINT code = ERROR_FUNCTION_FAILED;
    {
        CMsiHandle session;
        ASSERT_EQ(::MsiOpenPackageW(Package().c_str(), session.Receive()), 0u);
        ::MsiSetPropertyW(session.get(), L"AdminUser", c.adminUser);
        ::MsiSetPropertyW(session.get(), L"NICK", L"Eve");
        code = ::MsiDoActionW(session.get(), L"INSTALL");
    }
    ::MsiEnableLogW(0, nullptr, 0);
    const std::string log = ReadLog(installation.Log());
    if (c.written)
    {
        EXPECT_EQ(code, 0u) << log;
        EXPECT_NE(installation.Settings().find("<Nick>Eve</Nick>"), std::string::npos)
            << installation.Settings();
        return;
    }
    EXPECT_EQ(code, static_cast<UINT>(ERROR_INSTALL_FAILURE)) << log;
    EXPECT_NE(log.find("Zorvan's settings can be changed on a later run only by an administrator"),
              std::string::npos)
        << log;
    EXPECT_EQ(installation.Settings(), configured) << "a standard user changed the settings";
    EXPECT_EQ(InstalledProducts(Package()).size(), 1u) << "the installation was lost";
}

const LaterValueCase kLaterValueCases[] = {{"MsiStandardUsersValue", L"", false},
                                           {"MsiAdministratorsValue", L"1", true}};

INSTANTIATE_TEST_SUITE_P(Installers, MsiLaterValues, testing::ValuesIn(kLaterValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MessageSearch
{
    const wchar_t* words;
    HWND found;
};

BOOL CALLBACK FindTextIn(HWND child, LPARAM lp)
{
    auto* search = reinterpret_cast<MessageSearch*>(lp);
    wchar_t text[1024] = {};
    ::GetWindowTextW(child, text, 1024);
    if (!wcsstr(text, search->words))
        return TRUE;
    search->found = child;
    return FALSE;
}

BOOL CALLBACK FindMessage(HWND hWnd, LPARAM lp)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(hWnd, cls, 64);
    if (!::IsWindowVisible(hWnd) || wcscmp(cls, L"#32770") != 0)
        return TRUE;
    auto* search = reinterpret_cast<MessageSearch*>(lp);
    ::EnumChildWindows(hWnd, &FindTextIn, lp);
    if (!search->found)
        return TRUE;
    search->found = hWnd;
    return FALSE;
}

// The visible message box whose text holds words, or null when none shows
// within timeoutMs.
HWND WaitForMessage(const wchar_t* words, DWORD timeoutMs)
{
    MessageSearch search{words, nullptr};
    for (const DWORD start = ::GetTickCount(); !search.found && ::GetTickCount() - start < timeoutMs;
         ::Sleep(50))
        ::EnumWindows(&FindMessage, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The second day, by double click: the new version installs over the first
// without the window, says that the settings stay and how to change them,
// and leaves them byte for byte.
TEST(MsiLaterRuns, AnInteractiveUpgradeShowsNoWindowAndKeepsTheSettings)
{
    if (!Built() || !Built(true))
        GTEST_FAIL() << kInstallersNotBuilt;
    CMsiInstallation installation("MsiInteractiveUpgrade");
    const InstallerRun first = installation.Install(
        {L"NICK=Alice", L"IP=10.1.2.3", L"DOWNLOADFOLDER=\"D:\\Downloads\\\"", L"SHARE=1"});
    ASSERT_EQ(first.exitCode, 0u) << ReadLog(installation.Log());
    const std::string configured = installation.Settings();

    const CStartedProgram msiexec(L"msiexec /i \"" + Package(true) + L"\" /l*v \"" +
                                  installation.Log() + L"\"");
    HWND message = WaitForMessage(L"are kept as they are", 120000);
    ASSERT_TRUE(message) << "no word that the settings are kept";
    ::PostMessageW(message, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(msiexec.WaitForExit(180000), std::optional<unsigned long>(0))
        << ReadLog(installation.Log());
    const std::string log = ReadLog(installation.Log());
    EXPECT_NE(log.find("tavikcli.exe\" set \"" + text::WideToUtf8(installation.Folder()) + "\""),
              std::string::npos)
        << "how to change them is not said: " << log;
    EXPECT_EQ(log.find("StageAndRunTavik"), std::string::npos) << "the window was staged: " << log;
    EXPECT_EQ(installation.Settings(), configured) << "the upgrade changed the settings";
    EXPECT_EQ(InstalledProducts(Package()).size(), 1u);
}

// An installation that gives no value at all, as Group Policy's assignment
// installs a package: installed, with the package's Zorvan.xml as it ships
// and the log saying how to set it up, rather than failing on every machine
// at every start-up.
TEST(MsiWithoutValues, InstallsAndLeavesThePackagesSettings)
{
    if (!Built())
        GTEST_FAIL() << kInstallersNotBuilt;
    CMsiInstallation installation("MsiNoValues");
    const InstallerRun run = installation.Install({});
    const std::string log = ReadLog(installation.Log());
    ASSERT_EQ(run.exitCode, 0u) << log;
    EXPECT_EQ(installation.Settings(), ReadSourceFile("examples/en/Zorvan.xml"));
    EXPECT_NE(log.find("first installation without values"), std::string::npos) << log;
    EXPECT_NE(log.find("TRANSFORMS="), std::string::npos) << log;
}

// The machine's name as Windows Installer's ComputerName gives it, UTF-8;
// room for a host name longer than Windows' own names, which Wine keeps.
std::string ComputerName()
{
    wchar_t name[256] = {};
    DWORD size = 256;
    return ::GetComputerNameW(name, &size) ? text::WideToUtf8(name) : "(no computer name)";
}

// One command line (or one transform's Property table) for every machine:
// the nick [ComputerName] becomes each machine's own name, the one value the
// package fills in; any other brackets are taken as they are.
TEST(MsiComputerName, IsEachMachinesOwnNick)
{
    if (!Built())
        GTEST_FAIL() << kInstallersNotBuilt;
    CMsiInstallation installation("MsiComputerName");
    const InstallerRun run = installation.Install({L"NICK=[ComputerName]", L"IP=none"});
    const std::string log = ReadLog(installation.Log());
    ASSERT_EQ(run.exitCode, 0u) << log;
    const std::string settings = installation.Settings();
    EXPECT_NE(settings.find("<Nick>" + ComputerName() + "</Nick>"), std::string::npos)
        << settings;
}

// A transform that adds rows to the package's Property table, written as
// Windows Installer reads one: a compound file of the transform's class,
// with a string pool, its string data and a stream for the table, each row
// a column mask (bit 0 and the count of columns: a whole new row) and the
// columns' string references. Wine has no MsiDatabaseGenerateTransform (it
// answers ERROR_CALL_NOT_IMPLEMENTED), which Windows' recipe in the guide
// uses: this is the same file made by hand, for ASCII values.
class CTransformWriter
{
public:
    void AddProperty(const std::string& name, const std::string& value)
    {
        m_rows.push_back({Reference(name), Reference(value)});
    }

    bool Write(const std::wstring& path) const
    {
        IStorage* storage = nullptr;
        if (FAILED(::StgCreateDocfile(path.c_str(),
                                      STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE |
                                          STGM_DIRECT,
                                      0, &storage)))
            return false;
        // {000C1082-0000-0000-C000-000000000046}: a transform.
        const CLSID transformClass = {0x000C1082, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
        std::string pool, data, table;
        Put16(pool, 0); // code page: neutral, the strings are ASCII
        Put16(pool, 0);
        for (const std::string& text : m_strings)
        {
            Put16(pool, static_cast<unsigned>(text.size()));
            Put16(pool, 1);
            data += text;
        }
        for (const auto& [name, value] : m_rows)
        {
            Put16(table, 1 | (2 << 8));
            Put16(table, name);
            Put16(table, value);
        }
        const bool written = SUCCEEDED(storage->SetClass(transformClass)) &&
                             WriteStream(storage, L"_StringPool", pool) &&
                             WriteStream(storage, L"_StringData", data) &&
                             WriteStream(storage, L"Property", table);
        storage->Release();
        return written;
    }

private:
    unsigned Reference(const std::string& text)
    {
        m_strings.push_back(text);
        return static_cast<unsigned>(m_strings.size()); // 1 is the first
    }

    static void Put16(std::string& bytes, unsigned value)
    {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    }

    // A table's stream name as the installer stores it: a mark, then two
    // characters of [0-9A-Za-z._] to one where it can.
    static std::wstring StreamName(const std::wstring& table)
    {
        auto sixBits = [](wchar_t c)
        {
            if (c >= L'0' && c <= L'9')
                return c - L'0';
            if (c >= L'A' && c <= L'Z')
                return c - L'A' + 10;
            if (c >= L'a' && c <= L'z')
                return c - L'a' + 36;
            return c == L'.' ? 62 : c == L'_' ? 63 : -1;
        };
        std::wstring name(1, wchar_t(0x4840));
        for (size_t i = 0; i < table.size();)
        {
            const int first = sixBits(table[i]);
            const int second = i + 1 < table.size() ? sixBits(table[i + 1]) : -1;
            if (first < 0)
                name += table[i++];
            else if (second < 0)
            {
                name += wchar_t(0x4800 + first);
                ++i;
            }
            else
            {
                name += wchar_t(0x3800 + first + (second << 6));
                i += 2;
            }
        }
        return name;
    }

    static bool WriteStream(IStorage* storage, const wchar_t* table, const std::string& bytes)
    {
        IStream* stream = nullptr;
        if (FAILED(storage->CreateStream(StreamName(table).c_str(),
                                         STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                         &stream)))
            return false;
        ULONG written = 0;
        const bool ok = SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()),
                                                &written)) &&
                        written == bytes.size();
        stream->Release();
        return ok;
    }

    std::vector<std::string> m_strings;
    std::vector<std::pair<unsigned, unsigned>> m_rows;
};

// Group Policy gives a package no command line: a transform presets its
// values, and the nick [ComputerName] becomes each machine's own name.
TEST(MsiTransform, PresetsTheValuesOfAnInstallationWithoutACommandLine)
{
    if (!Built())
        GTEST_FAIL() << kInstallersNotBuilt;
    CMsiInstallation installation("MsiTransform");
    CTempFolder work("MsiTransformWork");
    const std::wstring transform = text::Utf8ToWide(work.PathOf("values.mst"));
    CTransformWriter writer;
    writer.AddProperty("NICK", "[ComputerName]");
    writer.AddProperty("SHARE", "1");
    writer.AddProperty("DOWNLOADFOLDER", "D:\\Zorvan downloads\\");
    ASSERT_TRUE(writer.Write(transform));
    const InstallerRun run = installation.Install({L"TRANSFORMS=\"" + transform + L"\""});
    const std::string log = ReadLog(installation.Log());
    ASSERT_EQ(run.exitCode, 0u) << log;
    const std::string settings = installation.Settings();
    EXPECT_NE(settings.find("<Nick>" + ComputerName() + "</Nick>"), std::string::npos)
        << settings << log;
    EXPECT_NE(settings.find("<DownloadDirectory>D:\\Zorvan downloads\\</DownloadDirectory>"),
              std::string::npos)
        << settings;
    EXPECT_NE(settings.find("<Directory Virtual=\"Downloads\">D:\\Zorvan downloads\\</Directory>"),
              std::string::npos)
        << settings;
}

// The installation folder is checked before anything is installed, with
// values or without, and refused, naming the level and the entry, where
// anyone may delete or replace what is in it: the folder stays as it was and
// nothing is registered. Under Wine, which keeps no ACLs, a folder whose host
// mode lets others write reads as Everyone's (0x1301ff): the host's /tmp is
// such a folder above the installation.
class MsiFolderTrust : public testing::TestWithParam<bool>
{
};

TEST_P(MsiFolderTrust, RefusesAFolderOthersMayChangeBeforeAnyFile)
{
    if (!Built())
        GTEST_FAIL() << kInstallersNotBuilt;
    const std::wstring open = kOpenHostFolder;
    if (!OpenHostFolderAtHand())
        GTEST_SKIP() << "needs Wine's view of the host's /tmp; on Windows, real ACLs decide";
    const std::wstring below = open + L"\\tavik-msi-open-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(below.c_str(), nullptr);
    const std::wstring folder = below + L"\\Zorvan";
    CTempFolder logs("MsiOpenFolder");
    const std::wstring log = text::Utf8ToWide(logs.PathOf("msi.log"));
    const InstallerRun run =
        RunInstaller(L"msiexec /i \"" + Package() + L"\" /qn /l*v \"" + log + L"\"" +
                     (GetParam() ? L" NICK=Bob" : L"") + L" INSTALLFOLDER=\"" + folder + L"\\\"");
    const std::string text = ReadLog(log);
    EXPECT_EQ(run.exitCode, InstallFailedCode()) << text;
    EXPECT_NE(text.find("The installation folder cannot be used: '" + text::WideToUtf8(open) + "'"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("S-1-1-0"), std::string::npos) << "the entry is not named: " << text;
    // Refused as it was planned: the script never ran.
    EXPECT_EQ(text.find("InstallFiles"), std::string::npos) << text;
    EXPECT_EQ(::GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "the folder was made";
    EXPECT_TRUE(InstalledProducts(Package()).empty()) << "registered";
    for (const std::wstring& product : InstalledProducts(Package()))
        RunInstaller(L"msiexec /x " + product + L" /qn INSTALLFOLDER=\"" + folder + L"\\\"");
    ::DeleteFileW((folder + L"\\Zorvan.xml").c_str());
    ::RemoveDirectoryW(folder.c_str());
    ::RemoveDirectoryW(below.c_str());
}

INSTANTIATE_TEST_SUITE_P(Installers, MsiFolderTrust, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithValues" : "WithoutValues"; });

} // namespace
