// The installation folder a command works in.
#pragma once

#include <string>

namespace cli
{

// As the window takes it from its working directory: a full path without a
// final backslash. given "" is the working directory.
std::string InstallationFolder(const std::string& given);

} // namespace cli
