#include "cli/ClaimablePaths.h"

#include "file/FolderTrust.h"
#include "text/Utf8.h"

namespace cli
{

void WarnIfClaimable(const xml::OutlineElement* e, const CFindings& findings)
{
    const std::string& path = e ? e->text : std::string();
    const bool drivePath = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
    if (!drivePath)
        return;
    const std::string fault = ClaimablePathFault(text::Utf8ToWide(path));
    if (fault.empty())
        return;
    findings.Add(e, Severity::Warning,
                 e->name + " '" + path + "' lies where others than administrators may claim it: " +
                     fault + ". One user could then point every user's " +
                     "downloads, sharing or language file elsewhere; preset a path under a folder "
                     "only administrators can change, or none");
}

} // namespace cli
