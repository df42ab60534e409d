// The values a command line or an installer gives over what a start would
// take. A value left unset was not given. Pure.
#pragma once

#include "setup/SetupChoices.h"

#include <optional>
#include <string>

// The address word that asks for the address a start picks.
inline constexpr char kAutoAddress[] = "auto";
// The address word for none, as the window writes an address field left
// empty: the one way to say it where an empty value means "not given" (an
// MSI property, an NSIS switch).
inline constexpr char kNoAddress[] = "none";

// An address as a route gives it: "none" is the empty address; anything else
// is taken as it is, "auto" included.
inline std::string GivenAddress(const std::string& word)
{
    return word == kNoAddress ? std::string() : word;
}

struct GivenChoices
{
    std::optional<std::string> nick;
    std::optional<std::string> ip; // kAutoAddress: the start's own
    std::optional<std::string> downloadDir;
    std::optional<DownloadSharing> sharing;
    std::optional<ClientLanguage> language;

    bool AutoAddress() const { return !ip || *ip == kAutoAddress; }
};

// The one merge of every route that has given values: start, with each value
// given in its place.
inline SetupChoices MergeChoices(SetupChoices start, const GivenChoices& given)
{
    start.nick = given.nick.value_or(start.nick);
    if (!given.AutoAddress())
        start.ip = *given.ip;
    start.downloadDir = given.downloadDir.value_or(start.downloadDir);
    start.sharing = given.sharing.value_or(start.sharing);
    start.language = given.language.value_or(start.language);
    return start;
}
