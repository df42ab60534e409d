#include "msiaction/SettingsRun.h"

#include "setup/SettingsNames.h"
#include "text/Utf8.h"

namespace
{

// SHARE's words, as the NSIS setup's /SHARE= takes them.
constexpr char kShareOn[] = "1";
constexpr char kShareOff[] = "0";

// The value of name, UTF-8; nothing when it is missing or empty.
std::optional<std::string> ValueOf(const ActionFields& fields, const wchar_t* name)
{
    const auto found = fields.find(name);
    if (found == fields.end() || found->second.empty())
        return std::nullopt;
    return text::WideToUtf8(found->second);
}

} // namespace

std::string ReadSettingsRun(const ActionFields& fields, SettingsRun& run)
{
    const std::optional<std::string> folder = ValueOf(fields, kFolderField);
    const auto kind = fields.find(kRunField);
    if (!folder || kind == fields.end() || (kind->second != kFirstRun && kind->second != kLaterRun))
        return "the installation's data for its settings step is incomplete";
    run.folder = *folder;
    run.first = kind->second == kFirstRun;
    run.given = GivenChoices();
    run.given.nick = ValueOf(fields, L"NICK");
    run.given.ip = ValueOf(fields, L"IP");
    run.given.downloadDir = ValueOf(fields, L"DOWNLOADFOLDER");
    if (const auto share = ValueOf(fields, L"SHARE"))
    {
        if (*share != kShareOn && *share != kShareOff)
            return "SHARE takes 0 or 1, not '" + *share + "'";
        run.given.sharing = *share == kShareOn ? DownloadSharing::On : DownloadSharing::Off;
    }
    if (const auto language = ValueOf(fields, L"LANGUAGE"))
    {
        const LanguageName* named = LanguageOfCode(*language);
        if (!named)
            return "LANGUAGE takes " + LanguageCodes() + ", not '" + *language + "'";
        run.given.language = named->language;
    }
    return std::string();
}

std::vector<std::pair<std::wstring, std::wstring>> PropertiesOf(const GivenChoices& given)
{
    auto wide = [](const std::optional<std::string>& value)
    { return value ? text::Utf8ToWide(*value) : std::wstring(); };
    return {{L"NICK", wide(given.nick)},
            {L"IP", wide(given.ip)},
            {L"DOWNLOADFOLDER", wide(given.downloadDir)},
            {L"SHARE", given.sharing ? text::Utf8ToWide(*given.sharing == DownloadSharing::On
                                                            ? kShareOn
                                                            : kShareOff)
                                     : std::wstring()},
            {L"LANGUAGE",
             given.language ? text::Utf8ToWide(NameOf(*given.language).code) : std::wstring()}};
}
