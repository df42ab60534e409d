// The package's settings step: scheduled as the installation is planned,
// run when its script runs, with the installer's rights.
//
// FindSettings (immediate, both sequences, after CostFinalize): sets
// ZorvanSettingsFound when INSTALLFOLDER already holds a Zorvan.xml, as the
// installing user sees it. A hint for planning only (whether the window
// shows, whether values are checked early, who may give them): the settings
// step decides again from the folder itself.
//
// RefuseLaterValues (immediate, before InstallInitialize, conditioned in the
// package on a later run with values and no AdminUser): stops the run before
// anything changes, saying why.
//
// ScheduleSettings (immediate, before InstallInitialize): hands the values to
// ApplySettings as its CustomActionData (ActionData.h): the five value
// properties, INSTALLFOLDER, whether an earlier installation was seen
// (ZorvanLaterRun), whether AdminUser is set, and the digest of the package's
// own Zorvan.xml. Only properties and the package's own bytes travel; no
// file is named. It refuses what it can before anything changes: a SHARE or
// LANGUAGE that is no word of theirs, and on a later run any value the
// settings step would refuse (a dry run against the installed settings), so
// that a refused upgrade never has to be rolled back.
//
// ApplySettings (deferred, not impersonated: it runs as LocalSystem, the only
// account that may write into Program Files under UAC): checks that only
// administrators can change the installation folder and every folder above
// it, then reads the Zorvan.xml the files left there and decides
// (SettingsStepOf): the package's own copy on a first installation takes the
// window's commit, the one tavikcli apply runs; anything else is somebody's
// settings, of which only the values given change (tavikcli set's core),
// and only when an administrator gives them. It starts no process and loads
// nothing from the folder. Every line of the run goes to the installation's
// log; a refusal is the installation's error, with apply's own words, and
// fails it.
#include "file/WholeFile.h"
#include "msiaction/ActionData.h"
#include "msiaction/ActionGuard.h"
#include "msiaction/ContentDigest.h"
#include "msiaction/FolderActions.h"
#include "msiaction/MsiSession.h"
#include "msiaction/SettingsRun.h"
#include "xml/ComScope.h"
#include "setup/ApplySetup.h"
#include "setup/InstallFolder.h"
#include "setup/SetSettings.h"
#include "file/SystemText.h"
#include "text/Utf8.h"

#include <windows.h>

namespace
{

using namespace msiaction;

// Said when a value is given on a later run by someone who may not change
// the settings: at planning (RefuseLaterValues) and by the settings step.
constexpr char kAdministratorsOnly[] =
    "Zorvan's settings can be changed on a later run only by an administrator: run msiexec "
    "from a command prompt opened as administrator, or leave NICK, IP, DOWNLOADFOLDER, SHARE "
    "and LANGUAGE out to keep the settings as they are";

// The Zorvan.xml in folder, read as it is now; else why not, in words.
std::string ReadSettingsFile(const std::string& folder, std::string& bytes)
{
    const std::wstring path = text::Utf8ToWide(folder) + L"\\Zorvan.xml";
    if (file::ReadWholeFile(path, bytes))
        return std::string();
    const DWORD error = ::GetLastError();
    return text::WideToUtf8(path) + " cannot be read (" + SystemText(error) + ")";
}

UINT ApplySettingsIn(MSIHANDLE install)
{
    ActionFields fields;
    SettingsRun run;
    std::string refusal;
    if (!DecodeActionData(GetProperty(install, L"CustomActionData"), fields))
        refusal = "the installation's data for its settings step cannot be read";
    else
        refusal = ReadSettingsRun(fields, run);
    if (!refusal.empty())
    {
        ReportError(install, refusal + "; Zorvan.xml is not written");
        return ERROR_INSTALL_FAILURE;
    }
    const std::string folder = InstallationFolder(run.folder);
    refusal = InstallFolderRefusal(text::Utf8ToWide(folder), false);
    if (!refusal.empty())
    {
        ReportError(install, "Zorvan.xml is not written. " + refusal);
        return ERROR_INSTALL_FAILURE;
    }
    // What is there now, as LocalSystem sees it: a file that cannot be read
    // is nobody's to overwrite.
    std::string bytes;
    refusal = ReadSettingsFile(folder, bytes);
    if (!refusal.empty())
    {
        ReportError(install, "Zorvan.xml is not written: " + refusal);
        return ERROR_INSTALL_FAILURE;
    }
    const std::wstring digest = ContentDigest(bytes);
    if (digest.empty())
    {
        ReportError(install, "Zorvan.xml is not written: its digest cannot be made (" +
                                 SystemText(::GetLastError()) + ")");
        return ERROR_INSTALL_FAILURE;
    }
    switch (SettingsStepOf(run, digest == run.shipped))
    {
    case SettingsStep::Keep:
        LogInfo(install, "later run without values: the settings in " + folder +
                             "\\Zorvan.xml are kept");
        return ERROR_SUCCESS;
    case SettingsStep::LeaveShipped:
        LogInfo(install, "first installation without values: " + folder +
                             "\\Zorvan.xml is installed as the package ships it. Give the values "
                             "with a transform (TRANSFORMS=) or on the command line, or set it "
                             "up later with tavikcli apply.");
        return ERROR_SUCCESS;
    case SettingsStep::RefuseToChange:
        ReportError(install, std::string(kAdministratorsOnly) + "; Zorvan.xml is not written");
        return ERROR_INSTALL_FAILURE;
    case SettingsStep::Apply:
    {
        LogInfo(install, "first installation: the settings in " + folder + " are written");
        const CComScope com;
        const RunReport report = ApplySetup(folder, run.given, false, ValueRoute::Msi);
        LogReport(install, report);
        return report.exitCode == ApplyWritten ? ERROR_SUCCESS : ERROR_INSTALL_FAILURE;
    }
    case SettingsStep::Set:
    {
        LogInfo(install, "later run: the values given are written into the settings in " + folder);
        const CComScope com;
        const RunReport report = SetSettings(folder, run.given, false, ValueRoute::Msi);
        LogReport(install, report);
        return report.exitCode == ApplyWritten ? ERROR_SUCCESS : ERROR_INSTALL_FAILURE;
    }
    }
    return ERROR_INSTALL_FAILURE;
}

UINT ScheduleSettingsIn(MSIHANDLE install)
{
    std::string shipped;
    const std::wstring digest =
        ReadBinary(install, L"StagedZorvanXml", shipped) ? ContentDigest(shipped) : std::wstring();
    if (digest.empty())
    {
        ReportError(install, "The package's own Zorvan.xml cannot be read from its Binary "
                             "table; nothing is installed");
        return ERROR_INSTALL_FAILURE;
    }
    std::vector<std::pair<std::wstring, std::wstring>> values;
    for (const UserValue& value : kUserValues)
        values.emplace_back(value.property, GetProperty(install, value.property));
    // The machine's name, as Windows Installer knows it, for the one nick
    // that asks for it.
    if (values.front().second == kComputerNameNick)
        values.front().second = GetProperty(install, L"ComputerName");
    const std::wstring data = EncodeActionData(
        FieldsOf(GetProperty(install, L"INSTALLFOLDER"),
                 !GetProperty(install, L"ZorvanLaterRun").empty(),
                 !GetProperty(install, L"AdminUser").empty(), digest, values));
    ActionFields decoded;
    SettingsRun run;
    std::string refusal = DecodeActionData(data, decoded)
                              ? ReadSettingsRun(decoded, run)
                              : "the installation's data for its settings step cannot be made";
    if (!refusal.empty())
    {
        ReportError(install, refusal + "; nothing is installed");
        return ERROR_INSTALL_FAILURE;
    }
    // Checked now against the settings there, so that a refused value stops
    // the installation before anything changes.
    if (!GetProperty(install, L"ZorvanSettingsFound").empty() && run.administrator &&
        !NothingGiven(run.given))
    {
        const CComScope com;
        const RunReport check =
            SetSettings(InstallationFolder(run.folder), run.given, true, ValueRoute::Msi);
        LogReport(install, check);
        if (check.exitCode != ApplyWritten)
            return ERROR_INSTALL_FAILURE;
    }
    return SetProperty(install, L"ApplySettings", data) ? ERROR_SUCCESS : ERROR_INSTALL_FAILURE;
}

// Its condition in the package says when: a later run, values given, and no
// AdminUser. Only the refusal is here, so that its words reach the log and
// the error box wherever Windows Installer runs it.
UINT RefuseLaterValuesIn(MSIHANDLE install)
{
    ReportError(install, std::string(kAdministratorsOnly) + "; nothing is installed");
    return ERROR_INSTALL_FAILURE;
}

UINT FindSettingsIn(MSIHANDLE install)
{
    const std::wstring folder = GetProperty(install, L"INSTALLFOLDER");
    if (!folder.empty() &&
        ::GetFileAttributesW((folder + L"Zorvan.xml").c_str()) != INVALID_FILE_ATTRIBUTES)
        SetProperty(install, L"ZorvanSettingsFound", L"1");
    return ERROR_SUCCESS;
}

} // namespace

extern "C" UINT __stdcall ApplySettings(MSIHANDLE install)
{
    return Guarded(install, "The settings step", [install] { return ApplySettingsIn(install); });
}

extern "C" UINT __stdcall ScheduleSettings(MSIHANDLE install)
{
    return Guarded(install, "Planning the settings step",
                   [install] { return ScheduleSettingsIn(install); });
}

extern "C" UINT __stdcall RefuseLaterValues(MSIHANDLE install)
{
    return Guarded(install, "Refusing values", [install] { return RefuseLaterValuesIn(install); });
}

extern "C" UINT __stdcall FindSettings(MSIHANDLE install)
{
    return Guarded(install, "Looking for earlier settings",
                   [install] { return FindSettingsIn(install); });
}
