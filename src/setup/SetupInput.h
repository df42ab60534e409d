// The checks of the two values the user types. Pure: no window, no file.
#pragma once

#include <string>

// The nick the window opens with: a placeholder the checks refuse.
inline constexpr char kDefaultNick[] = "Newbie";

enum SetupInputStatus
{
    InputOK,
    InputBadIP,
    InputCyrillicNick,
    InputBadNick,
};

// nick and ip in UTF-8, exactly as typed. The first failing check decides,
// the address before the nick.
SetupInputStatus CheckSetupInput(const std::string& nick, const std::string& ip);

// Each half of CheckSetupInput alone, for a run that gives only one of them.
SetupInputStatus CheckAddressInput(const std::string& ip);
SetupInputStatus CheckNickInput(const std::string& nick);
