// What the setup shows when it starts, before anyone types: the window's first
// values and the ones the unattended setup takes for what it is not told.
#pragma once

#include "setup/SetupConfig.h"

#include <string>

struct StartValues
{
    std::string nick = "Newbie";
    std::string ip; // the last local address, or ""
    std::string downloadDir = "\\downloads\\";
    int shareDownloads = 0;
    int useRussian = 1;
    std::string description; // the Description mode
    std::string clientMode;
    MessageTexts messages;
};

// config: the package's tavik.xml as read, or null when there is none that
// loads; address: the last of the machine's own addresses, or "".
StartValues MakeStartValues(const SetupConfig* config, const std::string& address);
