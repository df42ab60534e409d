// tavikcli check: what a package builder should hear about tavik.xml and
// Zorvan.xml before the package ships, read exactly as tavik.exe reads them.
#pragma once

#include <string>
#include <vector>

namespace cli
{

enum class Severity
{
    Error,   // tavik would refuse to start or could not commit
    Warning, // the window or the commit would not do what was meant
    Note,    // what tavik makes of a value
};

struct Finding
{
    std::string file; // "tavik.xml" or "Zorvan.xml"
    int line = 0;     // 0: no position
    int column = 0;
    Severity severity = Severity::Note;
    std::string text;
};

// folder: the installation folder (UTF-8, full path). Reads, never writes.
std::vector<Finding> CheckPackage(const std::string& folder);

// "FILE:LINE:COLUMN: warning: text", as compilers write it.
std::string FormatFinding(const Finding& finding);

// 0 clean (notes only), 1 with warnings, 2 with errors.
int CheckExitCode(const std::vector<Finding>& findings);

} // namespace cli
