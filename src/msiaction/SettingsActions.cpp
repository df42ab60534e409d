// The package's settings step: scheduled as the installation is planned,
// run when its script runs, with the installer's rights.
//
// FindSettings (immediate, execute sequence, after CostFinalize): sets
// ZorvanSettingsFound when INSTALLFOLDER already holds a Zorvan.xml, kept
// from an earlier installation, so that a later run changes only the values
// given.
//
// ScheduleSettings (immediate, before InstallInitialize, as the installing
// user): hands the values to ApplySettings as its CustomActionData
// (ActionData.h): the five value properties, INSTALLFOLDER and whether this
// is a first installation. Only properties travel; no file is named. It
// refuses what it can before anything changes: a SHARE or LANGUAGE that is
// no word of theirs, and on a later run any value the settings step would
// refuse (a dry run against the installed settings), so that a refused
// upgrade never has to be rolled back.
//
// ApplySettings (deferred, not impersonated: it runs as LocalSystem, the only
// account that may write into Program Files under UAC): checks that only
// administrators can change the installation folder and every folder above
// it, then writes the values into its Zorvan.xml with the apply core, the
// same one tavikcli apply runs (a later run: tavikcli set's, which changes
// only the values given). It starts no process and loads nothing from
// the folder. Every line of the run goes to the installation's log; a
// refusal is the installation's error, with apply's own words, and fails it.
#include "file/FolderTrust.h"
#include "msiaction/ActionData.h"
#include "msiaction/ActionGuard.h"
#include "msiaction/MsiSession.h"
#include "msiaction/SettingsRun.h"
#include "setup/ApplySetup.h"
#include "setup/InstallFolder.h"
#include "setup/SetSettings.h"
#include "text/Utf8.h"

#include <windows.h>

namespace
{

using namespace msiaction;

// The settings Zorvan.xml is written with (or, with dryRun, checked
// against): a first installation takes the window's commit, where every
// value not given is the package's preset; a later one must keep every
// value not given.
RunReport WriteSettings(const std::string& folder, const SettingsRun& run, bool dryRun)
{
    return run.first ? ApplySetup(folder, run.given, dryRun)
                     : SetSettings(folder, run.given, dryRun);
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
    const std::string fault = InstallationFolderFault(text::Utf8ToWide(folder));
    if (!fault.empty())
    {
        ReportError(install, "Zorvan.xml is not written: " + fault +
                                 ". Install into a folder that only administrators can change, "
                                 "such as the one the package proposes.");
        return ERROR_INSTALL_FAILURE;
    }
    LogInfo(install, std::string(run.first ? "first installation" : "later run") +
                         ": the settings in " + folder + " are written");
    const CComScope com;
    const RunReport report = WriteSettings(folder, run, false);
    LogReport(install, report);
    return report.exitCode == ApplyWritten ? ERROR_SUCCESS : ERROR_INSTALL_FAILURE;
}

UINT ScheduleSettingsIn(MSIHANDLE install)
{
    std::vector<std::pair<std::wstring, std::wstring>> fields = {
        {kFolderField, GetProperty(install, L"INSTALLFOLDER")},
        {kRunField, GetProperty(install, L"ZorvanSettingsFound").empty() ? kFirstRun : kLaterRun}};
    for (const wchar_t* name : kValueProperties)
    {
        const std::wstring value = GetProperty(install, name);
        if (!value.empty())
            fields.emplace_back(name, value);
    }
    const std::wstring data = EncodeActionData(fields);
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
    if (!run.first)
    {
        const CComScope com;
        const RunReport check = WriteSettings(InstallationFolder(run.folder), run, true);
        LogReport(install, check);
        if (check.exitCode != ApplyWritten)
            return ERROR_INSTALL_FAILURE;
    }
    return SetProperty(install, L"ApplySettings", data) ? ERROR_SUCCESS : ERROR_INSTALL_FAILURE;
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

extern "C" UINT __stdcall FindSettings(MSIHANDLE install)
{
    return Guarded(install, "Looking for earlier settings",
                   [install] { return FindSettingsIn(install); });
}
