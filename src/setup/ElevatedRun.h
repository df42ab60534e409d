// A run with more rights than its user: what it may do in the folder it is
// given. The installers check their folder before they run anything in it;
// a run started elevated by hand (tavikcli apply or set, the window) must
// make the same check itself, since it clears leftovers, makes files and
// renames them there by name, with the administrator's rights.
#pragma once

#include "file/ProcessRights.h"

#include <string>


// folder: the installation folder as InstallationFolder gives it. "" when a
// run that writes may go on there: the process is not elevated, or only
// SYSTEM, Administrators and TrustedInstaller can change the folder and
// those above it (the installers' check). Else why not, one line in UTF-8,
// naming the level and its owner or entry. Touches nothing in the folder.
std::string ElevatedFolderFault(const std::string& folder);
