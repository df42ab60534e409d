#include "setup/SetupFile.h"

#include "resource.h"
#include "setup/CommitRules.h"
#include "setup/SetupConfig.h"

#include <algorithm>

namespace
{

std::string AsciiLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c)
                   { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string FlagMeaning(const SetupFileElement& row, const std::string& value)
{
    if (value == kFlagOff || value == "1")
        return {};
    return std::string(row.element) + " '" + value + "' is taken as 1 (on): only " + kFlagOff +
           " turns it off";
}

std::string DescriptionMeaning(const SetupFileElement& row, const std::string& mode)
{
    const std::string name = row.element;
    if (mode == kDescriptionSegment)
        return name + " '" + mode +
               "': the client's Description gets the third number of the address";
    if (mode == kDescriptionAddress)
        return name + " '" + mode + "': the client's Description gets the address";
    const std::string lower = AsciiLower(mode);
    const bool caseOnly =
        lower == AsciiLower(kDescriptionSegment) || lower == AsciiLower(kDescriptionAddress);
    return name + ": the client's Description is the text '" + mode + "'" +
           (caseOnly ? std::string(" (") + kDescriptionSegment + " and " + kDescriptionAddress +
                           " are told apart by case)"
                     : "");
}

std::string ClientModeMeaning(const SetupFileElement& row, const std::string& mode)
{
    const std::string where =
        std::string(row.element) + " '" + mode + "': the address goes into " + AddressElement(mode);
    if (mode != kClientModeExternalIp && AsciiLower(mode) == AsciiLower(kClientModeExternalIp))
        return where + " (only " + kClientModeExternalIp + ", in capitals, means " +
               kExternalIpElement + ")";
    return where;
}

// A message element: only a non-empty text replaces the built-in one.
#define MESSAGE(element, what, field)                                                              \
    {                                                                                              \
        kInterfaceSection, element, SetupValueKind::Message, what,                                 \
            [](SetupConfig& c, std::string text)                                                   \
        {                                                                                          \
            if (!text.empty())                                                                     \
                c.messages.field = std::move(text);                                                \
        },                                                                                         \
            nullptr, TextPlace::None, 0, nullptr                                                   \
    }
#define WINDOW_TEXT(element, place, control, builtIn, what)                                        \
    {                                                                                              \
        kInterfaceSection, element, SetupValueKind::WindowText, what, nullptr, nullptr,            \
            TextPlace::place, control, builtIn                                                     \
    }

// The element names are the ones installers already ship, spelling included.
// Built on first use: the window's text table is made from it, whenever asked.
std::vector<SetupFileElement> MakeSetupFile()
{
    return {
        WINDOW_TEXT("Caption", WindowCaption, 0, "Настройки Клиента", "the window title"),
        WINDOW_TEXT("OnWhiteText1", HeaderTitle, 0, "Необходимые настройки для работы Zorvan",
                    "the bold line of the header"),
        WINDOW_TEXT("OnWhiteText2", HeaderText, 0,
                    "Пожалуйста, введите данные, необходимые для корректной работы программы",
                    "the second line of the header"),
        WINDOW_TEXT("UseLocal", Caption, IDC_USE_RUSSIAN, "Использовать русский интерфейс",
                    "the Russian-interface check box"),
        WINDOW_TEXT("ShareDownloads", Caption, IDC_SHARE, "расшарить эту директорию",
                    "the share-the-folder check box"),
        WINDOW_TEXT("Next", Caption, IDC_NEXT, "Далее", "the Next button"),
        WINDOW_TEXT("Brose", Caption, IDC_BROWSE, "Обзор..", "the Browse button"),
        WINDOW_TEXT("NickFiled", Label, IDC_NICK_LABEL, "Введите ник:", "the nick prompt"),
        WINDOW_TEXT("IPHelp", Label, IDC_IP_HINT,
                    "(программа установки попытается автоматически определить ваш IP адрес)",
                    "the hint under the address"),
        WINDOW_TEXT("IPFiled", Label, IDC_IP_LABEL, "Введите IP: ", "the address prompt"),
        WINDOW_TEXT("NickHelp", Label, IDC_NICK_HINT, "(латинскими символами без пробелов)",
                    "the hint under the nick"),
        WINDOW_TEXT("DownloadPath", Label, IDC_DOWNLOAD_LABEL,
                    "Путь, куда будут сохраняться скаченные файлы:", "the download folder prompt"),

        MESSAGE("WrongIP", "the wrong-address message", badIP.text),
        MESSAGE("WrongIPCaption", "its caption", badIP.caption),
        MESSAGE("RussianNick", "the Cyrillic-nick message", cyrillicNick.text),
        MESSAGE("RussianNickCaption", "its caption", cyrillicNick.caption),
        MESSAGE("WrongNick", "the wrong-nick message", badNick.text),
        MESSAGE("WrongNickCaption", "its caption", badNick.caption),
        MESSAGE("NoSettings", "the no-Settings message", noSettings.text),
        MESSAGE("NoSettingsCaption", "its caption", noSettings.caption),
        {kInterfaceSection, "CannotSave", SetupValueKind::Message, "the cannot-save message",
         [](SetupConfig& c, std::string text)
         {
             // A package that words the failure itself has its cause told in the
             // system's words, which speak the user's language.
             c.messages.causeInSystemWords = !text.empty();
             if (!text.empty())
                 c.messages.cannotSave.text = std::move(text);
         },
         nullptr, TextPlace::None, 0, nullptr},
        MESSAGE("CannotSaveCaption", "its caption", cannotSave.caption),
        MESSAGE("TryAgain", "the try-again sentence", tryAgain),

        {kPreSettingsSection, "DefDownloads", SetupValueKind::Folder, "the first download folder",
         [](SetupConfig& c, std::string text) { c.defDownloads = std::move(text); }, nullptr,
         TextPlace::None, 0, nullptr},
        {kPreSettingsSection, "DefShareDownloads", SetupValueKind::Flag,
         "the share box's first state",
         [](SetupConfig& c, std::string text)
         { c.defShareDownloads = FlagIsOn(text) ? DownloadSharing::On : DownloadSharing::Off; },
         FlagMeaning, TextPlace::None, 0, nullptr},
        {kPreSettingsSection, "DefUseLocal", SetupValueKind::Flag,
         "the Russian-interface box's first state",
         [](SetupConfig& c, std::string text)
         { c.defUseLocal = FlagIsOn(text) ? ClientLanguage::Russian : ClientLanguage::English; },
         FlagMeaning, TextPlace::None, 0, nullptr},

        {kSettingsSection, "Description", SetupValueKind::Mode,
         "what the client's Description says",
         [](SetupConfig& c, std::string text) { c.description = std::move(text); },
         DescriptionMeaning, TextPlace::None, 0, nullptr},
        {kSettingsSection, kClientModeElement, SetupValueKind::Mode,
         "where Zorvan.xml takes the address",
         [](SetupConfig& c, std::string text) { c.clientMode = std::move(text); },
         ClientModeMeaning, TextPlace::None, 0, nullptr},
    };
}

#undef MESSAGE
#undef WINDOW_TEXT

} // namespace

const std::vector<SetupFileElement>& SetupFileElements()
{
    static const std::vector<SetupFileElement> elements = MakeSetupFile();
    return elements;
}
