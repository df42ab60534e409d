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

bool NothingGiven(const GivenChoices& given)
{
    return !given.nick && !given.ip && !given.downloadDir && !given.sharing && !given.language;
}

SettingsStep SettingsStepOf(const SettingsRun& run, bool settingsAreShipped)
{
    if (!run.earlier && settingsAreShipped)
        return NothingGiven(run.given) ? SettingsStep::LeaveShipped : SettingsStep::Apply;
    if (NothingGiven(run.given))
        return SettingsStep::Keep;
    return run.administrator ? SettingsStep::Set : SettingsStep::RefuseToChange;
}

std::string ReadSettingsRun(const ActionFields& fields, SettingsRun& run)
{
    const std::optional<std::string> folder = ValueOf(fields, kFolderField);
    const auto earlier = fields.find(kEarlierField);
    const auto administrator = fields.find(kAdministratorField);
    const auto shipped = fields.find(kShippedField);
    if (!folder || earlier == fields.end() || administrator == fields.end() ||
        shipped == fields.end() || shipped->second.empty())
        return "the installation's data for its settings step is incomplete";
    run.folder = *folder;
    run.earlier = earlier->second == L"1";
    run.administrator = administrator->second == L"1";
    run.shipped = shipped->second;
    run.given = GivenChoices();
    run.given.nick = ValueOf(fields, L"NICK");
    if (const auto ip = ValueOf(fields, L"IP"))
        run.given.ip = GivenAddress(*ip);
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

std::vector<std::pair<std::wstring, std::wstring>>
FieldsOf(const std::wstring& folder, bool earlier, bool administrator, const std::wstring& shipped,
         const std::vector<std::pair<std::wstring, std::wstring>>& values)
{
    std::vector<std::pair<std::wstring, std::wstring>> fields = {
        {kFolderField, folder},
        {kEarlierField, earlier ? L"1" : L"0"},
        {kAdministratorField, administrator ? L"1" : L"0"},
        {kShippedField, shipped}};
    for (const auto& value : values)
        if (!value.second.empty())
            fields.push_back(value);
    return fields;
}

std::vector<std::pair<std::wstring, std::wstring>> PropertiesOf(const GivenChoices& given)
{
    auto wide = [](const std::optional<std::string>& value)
    { return value ? text::Utf8ToWide(*value) : std::wstring(); };
    // An address left empty in the window is none; an empty property would
    // be no value at all, and the machine's address would be written.
    const std::optional<std::string> ip =
        given.ip && given.ip->empty() ? std::optional<std::string>(kNoAddress) : given.ip;
    return {{L"NICK", wide(given.nick)},
            {L"IP", wide(ip)},
            {L"DOWNLOADFOLDER", wide(given.downloadDir)},
            {L"SHARE", given.sharing ? text::Utf8ToWide(*given.sharing == DownloadSharing::On
                                                            ? kShareOn
                                                            : kShareOff)
                                     : std::wstring()},
            {L"LANGUAGE",
             given.language ? text::Utf8ToWide(NameOf(*given.language).code) : std::wstring()}};
}
