// tavikcli apply: the window's setup without the window.
#pragma once

#include "cli/Arguments.h"

namespace cli
{

// Exit codes, as --help and the README give them.
enum ApplyExit
{
    ApplyWritten = 0,    // written; with --dry-run: nothing wrong
    ApplyCannotLoad = 1, // Zorvan.xml cannot be loaded, as tavik.exe says, or a
                         // tavik.xml that is there cannot be
    ApplyRefused = 2,    // bad command line, input the checks refuse, a folder
                         // that cannot be a path, or no address to take
    ApplyNotWritten = 3, // the file could not be written; it is untouched
};

int RunApply(const ApplyOptions& options);

} // namespace cli
