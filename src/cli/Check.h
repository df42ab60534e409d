// tavikcli check: the findings printed, the counts last, the exit code.
#pragma once

#include <string>

namespace cli
{

constexpr int CheckUsageError = 2;

int RunCheck(const std::string& folder);

} // namespace cli
