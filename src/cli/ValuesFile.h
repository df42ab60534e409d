// tavikcli apply --values=FILE: the values that tavik.exe saved into a staged
// copy of the package's Zorvan.xml, such as an installer's interface makes in
// the installing user's temporary folder before the installation, for an
// apply that runs later with more rights. The file comes from a place less
// trusted than the command line: it is taken only as a plain local file of
// limited size, never through a link, read as the settings file is read (no
// DTD), and only the values the window writes are taken from it, each then
// checked as its command-line option is. No path in it is used as one: the
// language is taken from the name of the language file, not its folder.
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
