/*
 * Holds the table that ties each user value to its names and to a pair of functions, one storing a
 * word in GivenChoices and one giving it back. The naming functions and NothingGiven work from the
 * rows alone, so they need no knowledge of a value's type. A value that was not given stays an
 * empty optional throughout, distinct from one given as empty or off.
 */
#include "setup/UserValues.h"

#include "setup/SettingsNames.h"
#include "text/Utf8.h"

namespace
{

std::string TakeNick(const std::string& word, GivenChoices& given)
{
    given.nick = word;
    return std::string();
}

std::string TakeAddress(const std::string& word, GivenChoices& given)
{
    given.ip = GivenAddress(word);
    return std::string();
}

std::string TakeFolder(const std::string& word, GivenChoices& given)
{
    given.downloadDir = word;
    return std::string();
}

// Only the exact words "1" and "0" are taken; a refused word leaves given.sharing as it was.
std::string TakeSharing(const std::string& word, GivenChoices& given)
{
    if (word != kOnWord && word != kOffWord)
        return "takes " + std::string(kOffWord) + " or " + kOnWord + ", not '" + word + "'";
    given.sharing = word == kOnWord ? DownloadSharing::On : DownloadSharing::Off;
    return std::string();
}

std::string TakeLanguage(const std::string& word, GivenChoices& given)
{
    const LanguageName* named = LanguageOfCode(word);
    if (!named)
        return "takes " + LanguageCodes() + ", not '" + word + "'";
    given.language = named->language;
    return std::string();
}

std::optional<std::string> NickWord(const GivenChoices& given)
{
    return given.nick;
}

// An address left empty (the window's field, --ip=) is none: an empty word
// would be no value at all, and the machine's address would be written.
std::optional<std::string> AddressWord(const GivenChoices& given)
{
    if (given.ip && given.ip->empty())
        return std::string(kNoAddress);
    return given.ip;
}

std::optional<std::string> FolderWord(const GivenChoices& given)
{
    return given.downloadDir;
}

// Off is a given value and yields "0"; only an unset optional yields nothing.
std::optional<std::string> SharingWord(const GivenChoices& given)
{
    if (!given.sharing)
        return std::nullopt;
    return std::string(*given.sharing == DownloadSharing::On ? kOnWord : kOffWord);
}

std::optional<std::string> LanguageWord(const GivenChoices& given)
{
    if (!given.language)
        return std::nullopt;
    return std::string(NameOf(*given.language).code);
}

} // namespace

// The header's kNickValue to kLanguageValue refer to these rows by position, so moving a row means
// changing them too.
const UserValue kUserValues[5] = {
    {"--nick", nullptr, nullptr, L"NICK", L"NICK", &TakeNick, &NickWord},
    {"--ip", nullptr, nullptr, L"IP", L"IP", &TakeAddress, &AddressWord},
    {"--folder", nullptr, nullptr, L"DOWNLOADFOLDER", L"FOLDER", &TakeFolder, &FolderWord},
    {nullptr, "--share", "--no-share", L"SHARE", L"SHARE", &TakeSharing, &SharingWord},
    {"--language", nullptr, nullptr, L"LANGUAGE", L"LANGUAGE", &TakeLanguage, &LanguageWord},
};

std::string NameIn(const UserValue& value, ValueRoute route)
{
    if (route == ValueRoute::Msi)
        return text::WideToUtf8(value.property);
    // Sharing has no option, so its on flag names it.
    return value.option ? value.option : value.onFlag;
}

// Sharing given "1" is "SHARE=1" for the MSI and "--share" for tavikcli, where any other word
// gives "--no-share".
std::string GivingIn(const UserValue& value, ValueRoute route, const std::string& word)
{
    if (route == ValueRoute::Msi)
        return text::WideToUtf8(value.property) + "=" + word;
    if (!value.option)
        return word == kOnWord ? value.onFlag : value.offFlag;
    return std::string(value.option) + "=" + word;
}

// Asks each row for its word, so an address given as empty still counts as given: AddressWord
// answers kNoAddress for it.
bool NothingGiven(const GivenChoices& given)
{
    for (const UserValue& value : kUserValues)
        if (value.word(given))
            return false;
    return true;
}
