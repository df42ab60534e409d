// The values the commit gives a meaning to, defined once: the commit, the
// reader of tavik.xml, the preview and tavikcli check all spell them from
// here. Pure.
#pragma once

#include "setup/SettingsNames.h"

#include <string>

// ClientMode: only this value, in capitals, puts the address into
// ExternalIp; any other puts it into Server.
inline constexpr char kClientModeExternalIp[] = "VKX";

// The Settings child that takes the address under clientMode.
inline const char* AddressElement(const std::string& clientMode)
{
    return clientMode == kClientModeExternalIp ? kExternalIpElement : kServerElement;
}

// Description: the third number of the address, the address, or else the
// text itself. Told apart by case.
inline constexpr char kDescriptionSegment[] = "Segm";
inline constexpr char kDescriptionAddress[] = "IP";

// A PreSettings flag: only this text, exactly, turns its box off; any other,
// an empty or a missing element included, turns it on.
inline constexpr char kFlagOff[] = "0";
inline bool FlagIsOn(const std::string& text)
{
    return text != kFlagOff;
}
