// What Zorvan.xml holds for a package builder to know: whether the commit
// finds what it writes into, and whether the file's bytes are what it says.
#pragma once

#include "cli/Findings.h"

#include <string>
#include <vector>

namespace cli
{

// outline: the elements of a Zorvan.xml that loads, from path. clientMode:
// tavik.xml's, which decides where the address goes.
void CheckSettingsFile(const std::vector<xml::OutlineElement>& outline, const std::string& path,
                       const std::string& clientMode, const CFindings& findings);

} // namespace cli
