// What an installation's Zorvan.xml holds of the values tavik writes, for an
// administrator or a detection script. Reads only.
#pragma once

#include "setup/CurrentSettings.h"
#include "setup/RunReport.h"

#include <string>

struct SettingsShown
{
    RunReport report; // exit code 0 with nothing to say, or why not
    CurrentSettings settings;
};

// folder: the installation folder as given ("" for the working directory).
// Reads its Zorvan.xml as tavik does, the address from the element its
// tavik.xml's client mode chooses. Writes nothing, not even the leftovers
// of killed saves. A Zorvan.xml that cannot be loaded: exit 1, the cause as
// tavikcli check words it; a tavik.xml there and refused: exit 1 as apply's.
// Needs COM initialised on the thread; raises nothing.
SettingsShown ShowSettings(const std::string& folder);
