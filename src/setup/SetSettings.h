// An administrator's later change to an installation: only the values
// given, each checked as apply checks it, the rest of Zorvan.xml byte for
// byte as it was. What tavikcli set and an installer's maintenance run call.
#pragma once

#include "setup/GivenChoices.h"
#include "setup/RunReport.h"
#include "setup/UserValues.h"

#include <string>

// folder: the installation folder as given ("" for the working directory).
// Writes the given values into its Zorvan.xml where the file holds others,
// through the commit's transaction and save: the file fully written or
// untouched. A value left out is left as the file has it and is not
// checked; --ip=auto (kAutoAddress) is the address the window would select.
// The description follows a given address, as the package's mode makes it.
// Nothing to change: nothing written, "unchanged: FILE". With dryRun,
// reports the changes as apply's dry run does and writes nothing, not even
// the leftovers of killed saves. Exit codes are apply's (ApplyExit). Needs
// COM initialised on the thread; raises nothing. Its refusals name a value
// as route gives it.
RunReport SetSettings(const std::string& folder, const GivenChoices& given, bool dryRun,
                      ValueRoute route = ValueRoute::Tavikcli);
