// What the user decides, in the window or on apply's command line: the
// values that are the user's, not the package's. Pure.
#pragma once

#include "setup/ClientChoices.h"
#include "setup/SetupInput.h"

#include <string>

// The download folder without a tavik.xml, taken as it is: no drive in front.
inline constexpr char kDefaultDownloadDir[] = "\\downloads\\";

struct SetupChoices
{
    std::string nick = kDefaultNick;
    std::string ip; // "" for none
    std::string downloadDir = kDefaultDownloadDir;
    DownloadSharing sharing = DownloadSharing::Off;
    ClientLanguage language = ClientLanguage::Russian;
};
