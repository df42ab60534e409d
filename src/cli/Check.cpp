#include "cli/Check.h"

#include "setup/InstallFolder.h"
#include "cli/Console.h"
#include "cli/PackageCheck.h"

namespace cli
{

int RunCheck(const std::string& folder)
{
    const std::vector<Finding> findings = CheckPackage(InstallationFolder(folder));
    int counts[3] = {};
    std::string out;
    for (const Finding& finding : findings)
    {
        ++counts[static_cast<int>(finding.severity)];
        out += FormatFinding(finding) + "\n";
    }
    auto plural = [](int n, const char* word)
    { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); };
    out += plural(counts[0], "error") + ", " + plural(counts[1], "warning") + ", " +
           plural(counts[2], "note") + "\n";
    Print(out);
    return CheckExitCode(findings);
}

} // namespace cli
