#include "setup/ElevatedRun.h"

#include "file/ProcessRights.h"
#include "file/FolderTrust.h"
#include "text/Utf8.h"

#include <windows.h>

std::string ElevatedFolderFault(const std::string& folder)
{
    if (!RunsElevated())
        return std::string();
    const std::string fault = InstallationFolderFault(text::Utf8ToWide(folder));
    if (fault.empty())
        return std::string();
    return "an elevated run does not work in a folder others may change: " + fault +
           ". Run it elevated only on an installation folder that only administrators can "
           "change, such as the one the installers make";
}
