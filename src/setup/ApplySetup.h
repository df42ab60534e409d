// The window's commit without the window: what tavikcli apply and the
// installer's action run, one implementation for both.
#pragma once

#include "setup/GivenChoices.h"
#include "setup/RunReport.h"
#include "setup/UserValues.h"

#include <string>

// Exit codes, as tavikcli's usage and the administrators' guide give them.
enum ApplyExit
{
    ApplyWritten = 0,    // written; with a dry run: nothing wrong
    ApplyCannotLoad = 1, // Zorvan.xml cannot be loaded, as tavik.exe says, or a
                         // tavik.xml that is there cannot be; or, elevated, the
                         // folder is one others may change (ElevatedRun.h)
    ApplyRefused = 2,    // bad command line, input the checks refuse, a folder
                         // that cannot be a path, or no address to take
    ApplyNotWritten = 3, // the file could not be written; it is untouched
};

// folder: the installation folder as given ("" for the working directory).
// Writes into its Zorvan.xml what the window would write with the given
// values in place of the start's; with dryRun, reports the changes and
// writes nothing, not even the leftovers of killed saves. Needs COM
// initialised on the thread; raises nothing. Its refusals name a value as
// route gives it.
RunReport ApplySetup(const std::string& folder, const GivenChoices& given, bool dryRun,
                     ValueRoute route = ValueRoute::Tavikcli);
