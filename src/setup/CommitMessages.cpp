#include "setup/CommitMessages.h"

#include "text/Utf8.h"

#include <windows.h>

namespace
{

const char kSettingsFileCaption[] = "Ошибка в файле настроек";
const char kBadValueCaption[] = "Недопустимый символ";

const char kCannotChange[] = "Не удалось изменить файл настроек: он устроен не так, как ожидалось. "
                             "Файл остался прежним.\n\n";
const char kTryAgain[] = " и нажмите кнопку ещё раз.";

struct Cause
{
    DWORD error;
    const char* text;
    const char* remedy; // null: trying again will not help
};

const Cause kCauses[] = {
    {ERROR_FILE_READ_ONLY, "Файл доступен только для чтения.",
     "Снимите с него атрибут «только для чтения»"},
    {ERROR_SHARING_VIOLATION, "Файл открыт другой программой.", "Закройте её"},
    {ERROR_LOCK_VIOLATION, "Файл открыт другой программой.", "Закройте её"},
    {ERROR_ACCESS_DENIED, "Нет прав на запись в папку установки.", nullptr},
    {ERROR_PATH_NOT_FOUND, "Папки установки больше нет.", nullptr},
    {ERROR_FILE_NOT_FOUND, "Папки установки больше нет.", nullptr},
    {ERROR_DISK_FULL, "На диске не хватает места.", "Освободите место на диске"},
    {ERROR_HANDLE_DISK_FULL, "На диске не хватает места.", "Освободите место на диске"},
    {ERROR_NOT_ENOUGH_MEMORY, "Не хватает памяти.", nullptr},
};

const char* FieldName(ClientSettingsField field)
{
    switch (field)
    {
    case FieldNick:
        return "ник";
    case FieldDescription:
        return "описание";
    case FieldDownloadDir:
        return "папка для загрузок";
    case FieldInstallDir:
        return "папка установки";
    case FieldNone:
        break;
    }
    return "";
}

// The system's own words for error, without the final line break.
std::string SystemText(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text::WideToUtf8(text);
}

std::string SaveFailureText(const XmlSaveError& error, const MessageTexts& texts)
{
    if (error.notXml)
        return "Настройки не удаётся записать в виде XML.";
    const Cause* known = nullptr;
    for (const Cause& cause : kCauses)
    {
        if (cause.error == error.systemError)
            known = &cause;
    }
    const std::string system = SystemText(error.systemError);
    std::string text;
    if (!known || texts.causeInSystemWords)
        text = system.empty() ? "Ошибка " + std::to_string(error.systemError) + "." : system;
    else
        text = system.empty() ? known->text : std::string(known->text) + " (" + system + ")";
    if (known && known->remedy)
    {
        if (!texts.causeInSystemWords)
            text += std::string("\n\n") + known->remedy + kTryAgain;
        else if (!texts.tryAgain.empty())
            text += "\n\n" + texts.tryAgain;
    }
    return text;
}

} // namespace

MessageText DescribeCommitFailure(const CommitResult& result, const std::string& settingsPath,
                                  const MessageTexts& texts)
{
    switch (result.status)
    {
    case CommitNoSettings:
        return {texts.noSettings.text + "\n\n" + settingsPath, texts.noSettings.caption};
    case CommitBadValue:
        return {std::string("В поле «") + FieldName(result.field) +
                    "» есть символ, который нельзя записать в файл настроек. Файл остался "
                    "прежним.\n\nУберите этот символ" +
                    kTryAgain,
                kBadValueCaption};
    case CommitNotChanged:
        return {kCannotChange + settingsPath, kSettingsFileCaption};
    case CommitNotSaved:
        return {texts.cannotSave.text + "\n\n" + settingsPath + "\n\n" +
                    SaveFailureText(result.saveError, texts),
                result.saveError.notXml ? kSettingsFileCaption : texts.cannotSave.caption};
    case CommitSaved:
        break;
    }
    return {};
}
