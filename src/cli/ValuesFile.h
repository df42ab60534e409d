// tavikcli apply --values=FILE: the values that tavik.exe saved into a staged
// copy of the package's Zorvan.xml (setup/SavedValues.h), for an
// administrator at a console. The file is taken only as a plain local file of
// limited size, never through a link, checked and read through one handle
// (its name is opened once), and loaded as the settings file is (no DTD).
#pragma once

#include "cli/Arguments.h"

#include <cstddef>
#include <string>

namespace cli
{

// Larger values files are refused unread: what the window saves is a copy of
// the package's settings file, far smaller.
constexpr std::size_t kMaxValuesFileSize = 1024 * 1024;

// Sets each value of options that the command line left out from
// options.valuesFile; the address from the element that the installation's
// tavik.xml (in options.folder) makes the commit write. False, with error
// naming the file and the cause, when the file cannot be taken. Needs COM
// initialised on the thread.
bool TakeValuesFile(ApplyOptions& options, std::string& error);

} // namespace cli
