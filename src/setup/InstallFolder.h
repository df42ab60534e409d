// Where both programs find the installation folder.
#pragma once

#include <string>

// given as a command names it, "" for the working directory, which is where
// the window is started: a full path without a final backslash (a drive's
// root keeps its own). given itself when the system cannot make it full.
std::string InstallationFolder(const std::string& given);
