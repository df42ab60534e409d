// What the setup shows when it starts, before anyone types: the window's first
// values and the ones the unattended setup takes for what it is not told.
#pragma once

#include "setup/MessageTexts.h"
#include "setup/SetupChoices.h"
#include "setup/SetupConfig.h"
#include "setup/WindowTexts.h"

#include <optional>
#include <string>
#include <vector>

struct StartValues
{
    SetupChoices choices;    // the user's, before the user says anything
    std::string description; // the Description mode
    std::string clientMode;
    MessageTexts messages;
    WindowTextValues texts = BuiltInWindowTexts();
};

// The one rule for the address both programs start with: the last of the
// machine's own, in the order found; none when there is none.
std::optional<size_t> StartAddressIndex(const std::vector<std::string>& addresses);

// config: the package's tavik.xml as read, or null when there is none that
// loads; addresses: the machine's own, in the order found.
StartValues MakeStartValues(const SetupConfig* config, const std::vector<std::string>& addresses);
