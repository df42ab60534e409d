// What the setup shows when it starts, before anyone types: the window's first
// values and the ones the unattended setup takes for what it is not told.
#pragma once

#include "setup/ClientChoices.h"
#include "setup/SetupConfig.h"
#include "setup/SetupInput.h"
#include "setup/WindowTexts.h"

#include <string>

// The download folder without a tavik.xml, taken as it is: no drive in front.
inline constexpr char kDefaultDownloadDir[] = "\\downloads\\";

struct StartValues
{
    std::string nick = kDefaultNick;
    std::string ip; // the last local address, or ""
    std::string downloadDir = kDefaultDownloadDir;
    DownloadSharing sharing = DownloadSharing::Off;
    ClientLanguage language = ClientLanguage::Russian;
    std::string description; // the Description mode
    std::string clientMode;
    MessageTexts messages;
    WindowTextValues texts = BuiltInWindowTexts();
};

// config: the package's tavik.xml as read, or null when there is none that
// loads; address: the last of the machine's own addresses, or "".
StartValues MakeStartValues(const SetupConfig* config, const std::string& address);
