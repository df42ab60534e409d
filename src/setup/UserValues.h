// The values a user gives, one row each, for every route that carries them:
// tavikcli's options, the MSI's properties, the NSIS setup's switches, and
// the words each takes. A route loops over the rows; a sixth value is a
// sixth row, and a test holds the installers' lists and the guides' table to
// these rows. Pure.
#pragma once

#include "setup/GivenChoices.h"

#include <optional>
#include <string>

// The words of a value given as on or off, where a route takes a word, not
// a flag (SHARE=1, /SHARE=0).
inline constexpr char kOnWord[] = "1";
inline constexpr char kOffWord[] = "0";

struct UserValue
{
    // tavikcli's --option=WORD; null for a value given by two flags.
    const char* option;
    // The two flags of a value given as on or off (sharing); else null.
    const char* onFlag;
    const char* offFlag;
    // The MSI's public property and the NSIS setup's /SWITCH=, which take
    // the same words; an empty one is no value given.
    const wchar_t* property;
    const wchar_t* setupSwitch;
    // Takes word into given: "" when taken, else why not, as "takes ...,
    // not '...'" for the route to put its own name before.
    std::string (*take)(const std::string& word, GivenChoices& given);
    // given's value as the word take takes back; nothing when not given.
    std::optional<std::string> (*word)(const GivenChoices& given);
};

// The rows, in the order every route lists them.
extern const UserValue kUserValues[5];

// The rows by what they are, for a check that words one of them.
inline const UserValue& kNickValue = kUserValues[0];
inline const UserValue& kAddressValue = kUserValues[1];
inline const UserValue& kFolderValue = kUserValues[2];
inline const UserValue& kSharingValue = kUserValues[3];
inline const UserValue& kLanguageValue = kUserValues[4];

// The way values came: a check's words name a value as its giver typed it.
enum class ValueRoute
{
    Tavikcli, // --folder=PATH, --share
    Msi,      // DOWNLOADFOLDER=PATH, SHARE=1 (the NSIS setup passes its values to tavikcli)
};

// value as route names it: "--folder", "DOWNLOADFOLDER"; a flag's
// "--share" and "--no-share" together as "--share".
std::string NameIn(const UserValue& value, ValueRoute route);

// How route gives value the word: "--folder=PATH", "DOWNLOADFOLDER=PATH";
// "--share" for a flag's on word, "--no-share" for its off word.
std::string GivingIn(const UserValue& value, ValueRoute route, const std::string& word);

// True when given holds no value of any row.
bool NothingGiven(const GivenChoices& given);
