/*
 * Describes tavik.xml as a table: for each element its section, its kind, what it is for, and,
 * depending on the kind, its place in the window with a built-in text or a function that stores it
 * in a SetupConfig. The reader walks the table from top to bottom, so the order of the rows is
 * part of its meaning. The functions ending in Meaning put into words what a value leads to, and
 * have to agree with what the fill functions and the commit do with it. SetupFileElements() builds
 * the table once and hands out the same one from then on.
 */
#include "setup/SetupFile.h"

#include "resource.h"
#include "setup/CommitRules.h"
#include "setup/SetupConfig.h"

#include <algorithm>

namespace
{

// Changes A to Z only and leaves other bytes alone, so UTF-8 text such as Cyrillic passes through
// whole and the result does not depend on the locale, as it could with tolower.
std::string AsciiLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c)
                   { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Answers "" for the two regular values and a remark for anything else. DefUseLocal with "no", for
// example, gives "DefUseLocal 'no' is taken as 1 (on): only 0 turns it off". An empty value gets
// the remark as well, since it too counts as on.
std::string FlagMeaning(const SetupFileElement& row, const std::string& value)
{
    if (value == kFlagOff || value == "1")
        return {};
    return std::string(row.element) + " '" + value + "' is taken as 1 (on): only " + kFlagOff +
           " turns it off";
}

// The two modes are matched exactly, case included; any other text is not an error but becomes the
// client's Description as it stands. That is why a near miss gets a hint instead of a refusal.
std::string DescriptionMeaning(const SetupFileElement& row, const std::string& mode)
{
    const std::string name = row.element;
    if (mode == kDescriptionSegment)
        return name + " '" + mode +
               "': the client's Description gets the third number of the address";
    if (mode == kDescriptionAddress)
        return name + " '" + mode + "': the client's Description gets the address";
    // Both exact spellings have returned above, so a text that equals one of them after lowering
    // can differ from it in case alone.
    const std::string lower = AsciiLower(mode);
    const bool caseOnly =
        lower == AsciiLower(kDescriptionSegment) || lower == AsciiLower(kDescriptionAddress);
    return name + ": the client's Description is the text '" + mode + "'" +
           (caseOnly ? std::string(" (") + kDescriptionSegment + " and " + kDescriptionAddress +
                           " are told apart by case)"
                     : "");
}

// The element is asked of AddressElement, the function that also picks it for a change of
// settings, so the sentence names the element that is really written. A new mode has to be added
// there, not here.
std::string ClientModeMeaning(const SetupFileElement& row, const std::string& mode)
{
    const std::string where =
        std::string(row.element) + " '" + mode + "': the address goes into " + AddressElement(mode);
    // The exact spelling is ruled out first; what then still matches in lower case is a mode meant
    // for ExternalIp but written in the wrong case, and only that gets the hint.
    if (mode != kClientModeExternalIp && AsciiLower(mode) == AsciiLower(kClientModeExternalIp))
        return where + " (only " + kClientModeExternalIp + ", in capitals, means " +
               kExternalIpElement + ")";
    return where;
}

// A text of the window. Rows for the title and the header pass 0 as control, the others the
// identifier of the control that shows the text. No fill is set, because ReadSetupConfig stores
// this kind by position and does not call fill for it; a row of another kind must have one.
SetupFileElement WindowTextRow(const char* element, TextPlace place, int control,
                               const char* builtIn, const char* what)
{
    SetupFileElement row{kInterfaceSection, element, SetupValueKind::WindowText, what};
    row.place = place;
    row.control = control;
    row.builtIn = builtIn;
    return row;
}

// A message element; fill keeps the built-in text for an empty one (Keep).
SetupFileElement MessageRow(const char* element, const char* what,
                            void (*fill)(SetupConfig&, std::string))
{
    // fill is a plain function pointer, so the lambdas passed in cannot capture anything; each one
    // names its target field itself.
    SetupFileElement row{kInterfaceSection, element, SetupValueKind::Message, what};
    row.fill = fill;
    return row;
}

// A missing element reads as "", the same as an empty one, so either leaves the default in place
// and a package cannot blank out a message.
void Keep(std::string& target, std::string text)
{
    if (!text.empty())
        target = std::move(text);
}

// The element names are the ones installers already ship, spelling included.
// Built on first use: the window's text table is made from it, whenever asked.
std::vector<SetupFileElement> MakeSetupFile()
{
    // The twelve window texts fill SetupConfig::texts by their order here: Caption goes to
    // texts[0], UseLocal to texts[3], DownloadPath to texts[11]. A row put in between shifts all
    // that follow, so code that relies on a fixed index has to change with it. The remaining rows
    // carry their own target and could change places within their section. Each section's rows
    // stand together, which spares the reader from looking a section up twice.
    return {
        WindowTextRow("Caption", TextPlace::WindowCaption, 0, "Настройки Клиента",
                      "the window title"),
        WindowTextRow("OnWhiteText1", TextPlace::HeaderTitle, 0,
                      "Необходимые настройки для работы Zorvan", "the bold line of the header"),
        WindowTextRow("OnWhiteText2", TextPlace::HeaderText, 0,
                      "Пожалуйста, введите данные, необходимые для корректной работы программы",
                      "the second line of the header"),
        WindowTextRow("UseLocal", TextPlace::Caption, IDC_USE_RUSSIAN,
                      "Использовать русский интерфейс", "the Russian-interface check box"),
        WindowTextRow("ShareDownloads", TextPlace::Caption, IDC_SHARE, "расшарить эту директорию",
                      "the share-the-folder check box"),
        WindowTextRow("Next", TextPlace::Caption, IDC_NEXT, "Далее", "the Next button"),
        WindowTextRow("Brose", TextPlace::Caption, IDC_BROWSE, "Обзор..", "the Browse button"),
        WindowTextRow("NickFiled", TextPlace::Label, IDC_NICK_LABEL,
                      "Введите ник:", "the nick prompt"),
        WindowTextRow("IPHelp", TextPlace::Label, IDC_IP_HINT,
                      "(программа установки попытается автоматически определить ваш IP адрес)",
                      "the hint under the address"),
        WindowTextRow("IPFiled", TextPlace::Label, IDC_IP_LABEL,
                      "Введите IP: ", "the address prompt"),
        WindowTextRow("NickHelp", TextPlace::Label, IDC_NICK_HINT,
                      "(латинскими символами без пробелов)", "the hint under the nick"),
        WindowTextRow(
            "DownloadPath", TextPlace::Label, IDC_DOWNLOAD_LABEL,
            "Путь, куда будут сохраняться скаченные файлы:", "the download folder prompt"),

        MessageRow("WrongIP", "the wrong-address message",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.badIP.text, std::move(t)); }),
        MessageRow("WrongIPCaption", "its caption",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.badIP.caption, std::move(t)); }),
        MessageRow("RussianNick", "the Cyrillic-nick message",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.cyrillicNick.text, std::move(t)); }),
        MessageRow("RussianNickCaption", "its caption",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.cyrillicNick.caption, std::move(t)); }),
        MessageRow("WrongNick", "the wrong-nick message",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.badNick.text, std::move(t)); }),
        MessageRow("WrongNickCaption", "its caption",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.badNick.caption, std::move(t)); }),
        MessageRow("NoSettings", "the no-Settings message",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.noSettings.text, std::move(t)); }),
        MessageRow("NoSettingsCaption", "its caption",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.noSettings.caption, std::move(t)); }),
        {kInterfaceSection, "CannotSave", SetupValueKind::Message, "the cannot-save message",
         [](SetupConfig& c, std::string text)
         {
             // A package that words the failure itself has its cause told in the
             // system's words, which speak the user's language.
             c.messages.causeInSystemWords = !text.empty();
             // The flag above is taken from the text before it is moved away; after the move its
             // content could not be relied on. Keep would not do here, as it does not tell whether
             // the package gave a text.
             if (!text.empty())
                 c.messages.cannotSave.text = std::move(text);
         }},
        MessageRow("CannotSaveCaption", "its caption",
                   [](SetupConfig& c, std::string t)
                   { Keep(c.messages.cannotSave.caption, std::move(t)); }),
        MessageRow("TryAgain", "the try-again sentence",
                   [](SetupConfig& c, std::string t) { Keep(c.messages.tryAgain, std::move(t)); }),

        {kPreSettingsSection, "DefDownloads", SetupValueKind::Folder, "the first download folder",
         [](SetupConfig& c, std::string text) { c.defDownloads = std::move(text); }},
        {kPreSettingsSection, "DefShareDownloads", SetupValueKind::Flag,
         "the share box's first state",
         [](SetupConfig& c, std::string text)
         { c.defShareDownloads = FlagIsOn(text) ? DownloadSharing::On : DownloadSharing::Off; },
         FlagMeaning},
        {kPreSettingsSection, "DefUseLocal", SetupValueKind::Flag,
         "the Russian-interface box's first state",
         [](SetupConfig& c, std::string text)
         { c.defUseLocal = FlagIsOn(text) ? ClientLanguage::Russian : ClientLanguage::English; },
         FlagMeaning},

        {kSettingsSection, "Description", SetupValueKind::Mode,
         "what the client's Description says",
         [](SetupConfig& c, std::string text) { c.description = std::move(text); },
         DescriptionMeaning},
        {kSettingsSection, kClientModeElement, SetupValueKind::Mode,
         "where Zorvan.xml takes the address",
         [](SetupConfig& c, std::string text) { c.clientMode = std::move(text); },
         ClientModeMeaning},
    };
}

} // namespace

// The vector is const and lives until the program ends, so callers may hold on to the reference
// and to its rows.
const std::vector<SetupFileElement>& SetupFileElements()
{
    // A local static is initialised on the first call, even when several threads make it at once,
    // and can be used while other files' globals are still being set up.
    static const std::vector<SetupFileElement> elements = MakeSetupFile();
    return elements;
}
