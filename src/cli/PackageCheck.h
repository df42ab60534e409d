// tavikcli check: what a package builder should hear about tavik.xml and
// Zorvan.xml before the package ships, read exactly as tavik.exe reads them.
#pragma once

#include "cli/Findings.h"

#include <string>
#include <vector>

namespace cli
{

// folder: the installation folder (UTF-8, full path). Reads, never writes.
std::vector<Finding> CheckPackage(const std::string& folder);

// "FILE:LINE:COLUMN: warning: text", as compilers write it.
std::string FormatFinding(const Finding& finding);

// 0 clean (notes only), 1 with warnings, 2 with errors.
int CheckExitCode(const std::vector<Finding>& findings);

} // namespace cli
