// The installation folder is checked twice before a file goes into it:
//
// CheckInstallFolder (immediate, execute sequence, before InstallInitialize):
// the folder, or the levels above it that exist, as the installation is
// planned, so that a folder others may change stops it before anything
// changes, with or without values. It hands the folder on to the second.
//
// CheckCreatedFolder (deferred, not impersonated, right after CreateFolders
// and before InstallFiles): the folder itself once the installation has made
// it or found it, as LocalSystem, so that one a user made at that place
// between the two, or a link put there, stops it before the first file is
// copied, and the installation is rolled back.
//
// The settings step checks it a third time before it writes Zorvan.xml.
#include "msiaction/FolderActions.h"

#include "file/FolderTrust.h"
#include "msiaction/ActionGuard.h"
#include "msiaction/MsiSession.h"
#include "text/Utf8.h"

#include <windows.h>

namespace msiaction
{

std::string InstallFolderRefusal(const std::wstring& folder, bool planned)
{
    const std::string fault = planned ? PlannedFolderFault(folder) : InstallationFolderFault(folder);
    if (fault.empty())
        return std::string();
    return "The installation folder cannot be used: " + fault +
           ". Install into a folder that only administrators can change, such as the one the "
           "package proposes.";
}

} // namespace msiaction

namespace
{

using namespace msiaction;

UINT CheckInstallFolderIn(MSIHANDLE install)
{
    const std::wstring folder = GetProperty(install, L"INSTALLFOLDER");
    const std::string refusal = InstallFolderRefusal(folder, true);
    if (!refusal.empty())
    {
        ReportError(install, refusal);
        return ERROR_INSTALL_FAILURE;
    }
    LogInfo(install, "The installation folder " + text::WideToUtf8(folder) +
                         " can be changed by administrators alone.");
    return SetProperty(install, L"CheckCreatedFolder", folder) ? ERROR_SUCCESS
                                                               : ERROR_INSTALL_FAILURE;
}

UINT CheckCreatedFolderIn(MSIHANDLE install)
{
    const std::wstring folder = GetProperty(install, L"CustomActionData");
    const std::string refusal = InstallFolderRefusal(folder, false);
    if (!refusal.empty())
    {
        ReportError(install, refusal);
        return ERROR_INSTALL_FAILURE;
    }
    return ERROR_SUCCESS;
}

} // namespace

extern "C" UINT __stdcall CheckInstallFolder(MSIHANDLE install)
{
    return Guarded(install, "Checking the installation folder",
                   [install] { return CheckInstallFolderIn(install); });
}

extern "C" UINT __stdcall CheckCreatedFolder(MSIHANDLE install)
{
    return Guarded(install, "Checking the installation folder",
                   [install] { return CheckCreatedFolderIn(install); });
}
