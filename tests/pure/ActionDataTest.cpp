// The data the installer's settings step is handed: every value arrives as
// it left, whatever it holds, and damaged data is refused whole rather than
// read as other values.
#include "msiaction/ActionData.h"
#include "msiaction/SettingsRun.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace
{

// Values that a quoted command line, a formatted property or a separator
// would have bent: each must come back unchanged beside its neighbours.
const wchar_t* const kAwkwardValues[] = {
    L"",
    L"Al\"ice",
    L"R2\\D2\\\\",
    L"D:\\My Downloads\\",
    L"a;b=c",
    L"5:abc;NICK=3:Eve;",
    L"a[ProductName]b%TEMP%c$INSTDIR",
    L"line\r\nbreak",
    L"Настройки для Игры",
    L"\U0001F600 outside the basic plane",
};

TEST(ActionData, CarriesEveryValueUnchanged)
{
    for (const wchar_t* value : kAwkwardValues)
    {
        const std::wstring data =
            EncodeActionData({{L"INSTALLFOLDER", L"C:\\Z\\"}, {L"NICK", value}, {L"IP", L"x"}});
        ActionFields fields;
        ASSERT_TRUE(DecodeActionData(data, fields)) << data;
        EXPECT_EQ(fields, (ActionFields{{L"INSTALLFOLDER", L"C:\\Z\\"}, {L"NICK", value}, {L"IP", L"x"}}))
            << data;
    }
}

TEST(ActionData, RefusesDamagedDataWhole)
{
    const wchar_t* const damaged[] = {
        L"NICK=3:Bob",              // no end
        L"NICK=4:Bob;",             // length past the end
        L"NICK=2:Bob;",             // length short of the separator
        L"NICK=:Bob;",              // no length
        L"NICK=x:Bob;",             // not a number
        L"NICK=99999999999:Bob;",   // a number no value has
        L"=3:Bob;",                 // no name
        L"NI CK=3:Bob;",            // not a name
        L"NICK=3:Bob;NICK=3:Eve;",  // a name twice
        L"NICK=3:Bob;trailing",     // something after the last field
    };
    for (const wchar_t* data : damaged)
    {
        ActionFields fields{{L"left", L"over"}};
        EXPECT_FALSE(DecodeActionData(data, fields)) << data;
        EXPECT_TRUE(fields.empty()) << data;
    }
    ActionFields none;
    EXPECT_TRUE(DecodeActionData(L"", none));
    EXPECT_TRUE(none.empty());
}

constexpr wchar_t kDigest[] = L"7f83b1657ff1fc53b92dc18148a1d65dfc2d4b1fa3d677284addd200126d9069";

ActionFields Fields(std::initializer_list<std::pair<const std::wstring, std::wstring>> values)
{
    ActionFields fields{{kFolderField, L"C:\\Program Files\\Zorvan\\"},
                        {kEarlierField, L"0"},
                        {kAdministratorField, L"1"},
                        {kShippedField, kDigest}};
    for (const auto& value : values)
        fields[value.first] = value.second;
    return fields;
}

TEST(SettingsRun, TakesTheGivenValuesAndLeavesEmptyOnesOut)
{
    SettingsRun run;
    ASSERT_EQ(ReadSettingsRun(Fields({{L"NICK", L"Al\"ice"},
                                      {L"IP", L""},
                                      {L"DOWNLOADFOLDER", L"E:\\Загрузки\\"},
                                      {L"SHARE", L"0"},
                                      {L"LANGUAGE", L"en"},
                                      {kEarlierField, L"1"},
                                      {kAdministratorField, L"0"}}),
                              run),
              "");
    EXPECT_EQ(run.folder, "C:\\Program Files\\Zorvan\\");
    EXPECT_TRUE(run.earlier);
    EXPECT_FALSE(run.administrator);
    EXPECT_EQ(run.shipped, kDigest);
    EXPECT_EQ(run.given.nick, std::optional<std::string>("Al\"ice"));
    EXPECT_FALSE(run.given.ip) << "an empty property is not given";
    EXPECT_EQ(run.given.downloadDir, std::optional<std::string>("E:\\Загрузки\\"));
    EXPECT_EQ(run.given.sharing, std::optional<DownloadSharing>(DownloadSharing::Off));
    EXPECT_EQ(run.given.language, std::optional<ClientLanguage>(ClientLanguage::English));
}

struct RefusedRun
{
    ActionFields fields;
    const char* message;
};

TEST(SettingsRun, RefusesWordsAndMissingFieldsNamingThem)
{
    const RefusedRun cases[] = {
        {Fields({{L"SHARE", L"yes"}}), "SHARE takes 0 or 1, not 'yes'"},
        {Fields({{L"LANGUAGE", L"RU"}}), "LANGUAGE takes ru or en, not 'RU'"},
        {{{kEarlierField, L"0"}, {kAdministratorField, L"1"}, {kShippedField, kDigest}},
         "the installation's data for its settings step is incomplete"},
        {Fields({{kShippedField, L""}}), "the installation's data for its settings step is incomplete"},
    };
    for (const wchar_t* field : {kEarlierField, kAdministratorField})
    {
        ActionFields fields = Fields({});
        fields.erase(field);
        SettingsRun run;
        EXPECT_EQ(ReadSettingsRun(fields, run),
                  "the installation's data for its settings step is incomplete");
    }
    for (const RefusedRun& c : cases)
    {
        SettingsRun run;
        EXPECT_EQ(ReadSettingsRun(c.fields, run), c.message);
    }
}

TEST(SettingsRun, PropertiesOfTheWindowsValuesReadBackAsThoseValues)
{
    GivenChoices given;
    given.nick = "Alice";
    given.ip = "10.1.2.3";
    given.downloadDir = "D:\\Downloads\\";
    given.sharing = DownloadSharing::On;
    given.language = ClientLanguage::Russian;
    ActionFields fields = Fields({});
    for (const auto& [name, value] : PropertiesOf(given))
        fields[name] = value;
    SettingsRun run;
    ASSERT_EQ(ReadSettingsRun(fields, run), "");
    EXPECT_EQ(run.given.nick, given.nick);
    EXPECT_EQ(run.given.ip, given.ip);
    EXPECT_EQ(run.given.downloadDir, given.downloadDir);
    EXPECT_EQ(run.given.sharing, given.sharing);
    EXPECT_EQ(run.given.language, given.language);

    // An address left empty in the window travels as none, and reads back
    // as the empty address, not as an address not given.
    given.ip = "";
    fields = Fields({});
    for (const auto& [name, value] : PropertiesOf(given))
        fields[name] = value;
    EXPECT_EQ(fields[L"IP"], L"none");
    ASSERT_EQ(ReadSettingsRun(fields, run), "");
    EXPECT_EQ(run.given.ip, std::optional<std::string>(""));

    // Nothing given: every property cleared, none read back.
    for (const auto& [name, value] : PropertiesOf(GivenChoices()))
        fields[name] = value;
    ASSERT_EQ(ReadSettingsRun(fields, run), "");
    EXPECT_FALSE(run.given.nick || run.given.ip || run.given.downloadDir || run.given.sharing ||
                 run.given.language);
}

} // namespace

namespace
{

// What the scheduling action writes is what the settings step reads, for
// every awkward value in every property, and a value left empty is not given.
TEST(SettingsRun, TheScheduledFieldsReadBackAsTheyWereGiven)
{
    for (const wchar_t* value : kAwkwardValues)
    {
        std::vector<std::pair<std::wstring, std::wstring>> values = {
            {L"NICK", value}, {L"IP", value}, {L"DOWNLOADFOLDER", value}, {L"SHARE", L"1"},
            {L"LANGUAGE", L""}};
        ActionFields fields;
        ASSERT_TRUE(DecodeActionData(
            EncodeActionData(FieldsOf(L"D:\\Apps\\Zorvan\\", true, false, kDigest, values)), fields));
        SettingsRun run;
        ASSERT_EQ(ReadSettingsRun(fields, run), "");
        EXPECT_EQ(run.folder, "D:\\Apps\\Zorvan\\");
        EXPECT_TRUE(run.earlier);
        EXPECT_FALSE(run.administrator);
        EXPECT_EQ(run.shipped, kDigest);
        const std::optional<std::string> expected =
            *value ? std::optional<std::string>(text::WideToUtf8(value)) : std::nullopt;
        EXPECT_EQ(run.given.nick, expected);
        EXPECT_EQ(run.given.ip, expected);
        EXPECT_EQ(run.given.downloadDir, expected);
        EXPECT_EQ(run.given.sharing, std::optional<DownloadSharing>(DownloadSharing::On));
        EXPECT_FALSE(run.given.language);
        EXPECT_EQ(fields.count(L"LANGUAGE"), 0u) << "an empty property travels as not given";
    }
}

struct StepCase
{
    const char* name;
    bool earlier;       // the planning saw an earlier installation
    bool administrator; // AdminUser
    bool shipped;       // Zorvan.xml is the package's own, byte for byte
    bool given;         // a value is given
    SettingsStep step;
};

// First or later, decided on what the folder holds as well as on what the
// planning saw: a settings file somebody wrote is never taken for a first
// installation's, and only an administrator changes one.
const StepCase kStepCases[] = {
    {"FirstWithValues", false, false, true, true, SettingsStep::Apply},
    // Group Policy gives none: the package's copy stays, for a transform's
    // values or a later apply, rather than a refusal on every machine.
    {"FirstWithoutValues", false, false, true, false, SettingsStep::LeaveShipped},
    {"SettingsLeftByAnUninstallation", false, true, false, true, SettingsStep::Set},
    {"SettingsLeftWhileThePlanningSawNone", false, false, false, true,
     SettingsStep::RefuseToChange},
    {"SettingsLeftAndNoValues", false, false, false, false, SettingsStep::Keep},
    {"LaterRunByAnAdministrator", true, true, false, true, SettingsStep::Set},
    {"LaterRunByAStandardUser", true, false, false, true, SettingsStep::RefuseToChange},
    {"LaterRunWithoutValues", true, false, false, false, SettingsStep::Keep},
    // Escape in the first window kept the package's copy: still a later run.
    {"LaterRunOverThePackagesCopy", true, false, true, false, SettingsStep::Keep},
    {"LaterRunOverThePackagesCopyWithValues", true, false, true, true,
     SettingsStep::RefuseToChange},
    {"LaterRunOverThePackagesCopyByAnAdministrator", true, true, true, true, SettingsStep::Set},
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsStepTable : public testing::TestWithParam<StepCase>
{
};

TEST_P(SettingsStepTable, DecidesFromTheFolderAndWhoGivesTheValues)
{
    const StepCase& c = GetParam();
    SettingsRun run;
    run.earlier = c.earlier;
    run.administrator = c.administrator;
    if (c.given)
        run.given.sharing = DownloadSharing::Off;
    EXPECT_EQ(SettingsStepOf(run, c.shipped), c.step);
}

INSTANTIATE_TEST_SUITE_P(Runs, SettingsStepTable, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
