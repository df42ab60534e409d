// The package's full interface: StageAndRunTavik, in the UI sequence before
// anything is installed, in the installing user's own unelevated process.
// It copies tavik.exe, Zorvan.xml and tavik.xml from the Binary table into a
// staging folder of the user's own, runs tavik.exe there and waits for its
// window to close. What the user saved there is read here, as that user, and
// handed on only as the value properties (NICK, IP, DOWNLOADFOLDER, SHARE,
// LANGUAGE), which the settings step checks as it checks values given on
// msiexec's command line. No window ever runs with the installer's rights,
// and the elevated step reads no file a user names.
//
// Escape, a window that could not start or ended in failure: the value
// properties are cleared, nothing is applied and Zorvan.xml stays as
// shipped. The staging folder goes on every way out.
//
// TellSettingsKept, in its place on a later run (an upgrade, or the product
// again after an uninstallation left the settings): the window would start
// from the package's presets, never from the settings there, and Next would
// write all of them; so it is not shown, and the user is told that the
// settings stay and how to change them.
#include "msiaction/ActionGuard.h"
#include "msiaction/MsiSession.h"
#include "msiaction/SettingsRun.h"
#include "msiaction/StagingFolder.h"
#include "xml/ComScope.h"
#include "file/ProcessRights.h"
#include "setup/StagedWindow.h"
#include "file/SystemText.h"
#include "text/Utf8.h"
#include "file/FileHandle.h"

#include <windows.h>

namespace
{

using namespace msiaction;

struct StagedFile
{
    const wchar_t* stream; // the Binary table's key
    const wchar_t* name;   // in the staging folder
};

const StagedFile kStagedFiles[] = {{L"StagedTavikExe", L"tavik.exe"},
                                   {L"StagedZorvanXml", L"Zorvan.xml"},
                                   {L"StagedTavikXml", L"tavik.xml"}};

// bytes into a new file at path; false when it cannot be made or written.
bool WriteNewFile(const std::wstring& path, const std::string& bytes)
{
    const file::CFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.get() != INVALID_HANDLE_VALUE &&
           ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) &&
           written == bytes.size();
}

// Every value property set to what the window saved, or cleared (given
// nothing): the window's values replace any that msiexec's command line gave.
void SetValueProperties(MSIHANDLE install, const GivenChoices& given)
{
    for (const auto& [name, value] : PropertiesOf(given))
        SetProperty(install, name.c_str(), value);
}

UINT StageAndRunTavikIn(MSIHANDLE install)
{
    // A deployment engine's msiexec: no one to see the window, and a window
    // of LocalSystem's would hand out its rights through the folder picker.
    if (RunsAsLocalSystem())
    {
        SetValueProperties(install, GivenChoices());
        LogInfo(install, "The setup window is not shown: msiexec runs as LocalSystem. Zorvan.xml "
                         "is installed as shipped; give the values as properties with /qn.");
        return ERROR_SUCCESS;
    }
    const CStagingFolder folder;
    if (!folder.Made())
    {
        ReportError(install, "The setup window cannot be staged: no folder of its own can be "
                             "made in the temporary folder (" +
                                 SystemText(::GetLastError()) + ").");
        return ERROR_INSTALL_FAILURE;
    }
    std::string shipped;
    for (const StagedFile& file : kStagedFiles)
    {
        std::string bytes;
        if (!ReadBinary(install, file.stream, bytes) ||
            !WriteNewFile(folder.PathOf(file.name), bytes))
        {
            ReportError(install, "The setup window cannot be staged: " +
                                     text::WideToUtf8(folder.PathOf(file.name)) +
                                     " cannot be written.");
            return ERROR_INSTALL_FAILURE;
        }
        if (std::wstring(file.name) == L"Zorvan.xml")
            shipped = bytes;
    }

    SetValueProperties(install, GivenChoices());
    const CComScope com;
    const StagedWindowResult window = RunStagedWindow(folder.Path(), shipped);
    switch (window.outcome)
    {
    case StagedWindowOutcome::Saved:
        SetValueProperties(install, window.given);
        LogInfo(install, "The values saved in the setup window are taken.");
        return ERROR_SUCCESS;
    case StagedWindowOutcome::NothingSaved:
        LogInfo(install, "Nothing was saved in the setup window: Zorvan.xml is installed as "
                         "shipped.");
        return ERROR_SUCCESS;
    case StagedWindowOutcome::NotShown:
        LogInfo(install, "The setup window is not shown: " + window.cause +
                             ". Zorvan.xml is installed as shipped; start the installation "
                             "unelevated to set it up in the window, or give the values as "
                             "properties with /qn.");
        return ERROR_SUCCESS;
    case StagedWindowOutcome::NotStarted:
        LogInfo(install, "The setup window could not start (" + window.cause +
                             "): Zorvan.xml is installed as shipped.");
        return ERROR_SUCCESS;
    case StagedWindowOutcome::Unreadable:
        break;
    }
    ReportError(install, "The values saved in the setup window cannot be read: " + window.cause);
    return ERROR_INSTALL_FAILURE;
}

UINT TellSettingsKeptIn(MSIHANDLE install)
{
    // INSTALLFOLDER ends in a backslash; the folder argument must not, or
    // it would escape the closing quote.
    const std::string folder = text::WideToUtf8(GetProperty(install, L"INSTALLFOLDER"));
    std::string bare = folder;
    while (bare.size() > 3 && bare.back() == '\\')
        bare.pop_back();
    const std::string kept =
        "Zorvan's settings in " + bare + "\\Zorvan.xml are kept as they are: this installation "
        "changes none of them. To change one later, run \"" + bare + "\\tavikcli.exe\" set \"" +
        bare + "\" with the value to change (for example --nick=NAME) from a command prompt "
               "opened as administrator.";
    LogInfo(install, kept);
    ShowInformation(install, kept);
    return ERROR_SUCCESS;
}

} // namespace

extern "C" UINT __stdcall TellSettingsKept(MSIHANDLE install)
{
    return Guarded(install, "Telling that the settings are kept",
                   [install] { return TellSettingsKeptIn(install); });
}

extern "C" UINT __stdcall StageAndRunTavik(MSIHANDLE install)
{
    return Guarded(install, "The setup window", [install] { return StageAndRunTavikIn(install); });
}
