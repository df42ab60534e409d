// Text out of a console program: through the console's wide API when the
// stream is a console, so that Cyrillic reads right whatever its code page;
// as UTF-8 bytes when it is redirected to a file or a pipe. Lines end in "\n";
// a console gets "\r\n".
#pragma once

#include "setup/RunReport.h"

#include <string_view>

namespace cli
{

void Print(std::string_view utf8);      // standard output
void PrintError(std::string_view utf8); // standard error

// Each line of report to its stream; answers its exit code.
int PrintReport(const RunReport& report);

} // namespace cli
