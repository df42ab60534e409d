#include "msiaction/SettingsRun.h"

#include "text/Utf8.h"

namespace
{

// The value of name, UTF-8; nothing when it is missing or empty.
std::optional<std::string> ValueOf(const ActionFields& fields, const wchar_t* name)
{
    const auto found = fields.find(name);
    if (found == fields.end() || found->second.empty())
        return std::nullopt;
    return text::WideToUtf8(found->second);
}

} // namespace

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
    for (const UserValue& value : kUserValues)
        if (const auto word = ValueOf(fields, value.property))
            if (std::string why = value.take(*word, run.given); !why.empty())
                return text::WideToUtf8(value.property) + " " + why;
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
    std::vector<std::pair<std::wstring, std::wstring>> properties;
    for (const UserValue& value : kUserValues)
    {
        const std::optional<std::string> word = value.word(given);
        properties.emplace_back(value.property, word ? text::Utf8ToWide(*word) : std::wstring());
    }
    return properties;
}
