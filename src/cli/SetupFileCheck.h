// What tavik.xml holds for a package builder to know: its sections and
// elements as tavik reads them, texts left empty or too wide for the window,
// and what tavik makes of its values.
#pragma once

#include "cli/Findings.h"

#include <string>
#include <vector>

namespace cli
{

// outline: the elements of a tavik.xml that loads. Answers the client mode
// the file gives ("" when none), which says where Zorvan.xml must take the
// address.
std::string CheckSetupFile(const std::vector<xml::OutlineElement>& outline,
                           const CFindings& findings);

} // namespace cli
