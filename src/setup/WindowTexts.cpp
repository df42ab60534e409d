#include "setup/WindowTexts.h"

#include "resource.h"

namespace
{

// The element names are the ones installers already ship, spelling included.
const std::array<WindowText, kWindowTextCount> kWindowTexts = {{
    {"Caption", TextPlace::WindowCaption, 0, "Настройки Клиента", "the window title"},
    {"OnWhiteText1", TextPlace::HeaderTitle, 0, "Необходимые настройки для работы Zorvan",
     "the bold line of the header"},
    {"OnWhiteText2", TextPlace::HeaderText, 0,
     "Пожалуйста, введите данные, необходимые для корректной работы программы",
     "the second line of the header"},
    {"UseLocal", TextPlace::Caption, IDC_USE_RUSSIAN, "Использовать русский интерфейс",
     "the Russian-interface check box"},
    {"ShareDownloads", TextPlace::Caption, IDC_SHARE, "расшарить эту директорию",
     "the share-the-folder check box"},
    {"Next", TextPlace::Caption, IDC_NEXT, "Далее", "the Next button"},
    {"Brose", TextPlace::Caption, IDC_BROWSE, "Обзор..", "the Browse button"},
    {"NickFiled", TextPlace::Label, IDC_NICK_LABEL, "Введите ник:", "the nick prompt"},
    {"IPHelp", TextPlace::Label, IDC_IP_HINT,
     "(программа установки попытается автоматически определить ваш IP адрес)",
     "the hint under the address"},
    {"IPFiled", TextPlace::Label, IDC_IP_LABEL, "Введите IP: ", "the address prompt"},
    {"NickHelp", TextPlace::Label, IDC_NICK_HINT, "(латинскими символами без пробелов)",
     "the hint under the nick"},
    {"DownloadPath", TextPlace::Label, IDC_DOWNLOAD_LABEL,
     "Путь, куда будут сохраняться скаченные файлы:", "the download folder prompt"},
}};

} // namespace

const std::array<WindowText, kWindowTextCount>& WindowTexts()
{
    return kWindowTexts;
}

const WindowText* FindWindowText(std::string_view element)
{
    for (const WindowText& text : kWindowTexts)
    {
        if (element == text.element)
            return &text;
    }
    return nullptr;
}

WindowTextValues BuiltInWindowTexts()
{
    WindowTextValues values;
    for (size_t i = 0; i < kWindowTextCount; ++i)
        values[i] = kWindowTexts[i].builtIn;
    return values;
}

const std::string& TextOf(const WindowTextValues& values, std::string_view element)
{
    const WindowText* text = FindWindowText(element);
    return values[text ? static_cast<size_t>(text - kWindowTexts.data()) : 0];
}
