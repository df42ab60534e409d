#include "setup/CommitMessages.h"

#include "file/WholeFile.h"
#include "file/SystemText.h"

#include <windows.h>

namespace
{

const char kSettingsFileCaption[] = "Ошибка в файле настроек";
const char kBadValueCaption[] = "Недопустимый символ";

const char kCannotChange[] = "Не удалось изменить файл настроек: он устроен не так, как ожидалось. "
                             "Файл остался прежним.\n\n";
const char kTryAgain[] = " и нажмите кнопку ещё раз.";
const char kDocumentLost[] =
    "Изменения не удалось отменить, а файл настроек не удалось прочитать заново. Файл остался "
    "прежним. Чтобы попробовать ещё раз, закройте программу и запустите её снова.";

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
    {ERROR_STOPPED_ON_SYMLINK,
     "Файл настроек — символическая ссылка, а программа записывает только сам файл.",
     nullptr},
    {ERROR_ENCRYPTION_FAILED,
     "Файл настроек зашифрован, а новый файл на этом диске зашифровать не удаётся.", nullptr},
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

const Cause* KnownCause(DWORD error)
{
    for (const Cause& cause : kCauses)
    {
        if (cause.error == error)
            return &cause;
    }
    return nullptr;
}

// A cause the system has a code for: its words, and a remedy where it can pass.
std::string SystemCauseText(DWORD error, const MessageTexts& texts)
{
    const Cause* known = KnownCause(error);
    const std::string system = SystemText(error);
    std::string text;
    if (!known || texts.causeInSystemWords)
        text = system.empty() ? "Ошибка " + std::to_string(error) + "." : system;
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

std::string SaveFailureText(const XmlSaveError& error, const MessageTexts& texts)
{
    switch (error.failure)
    {
    case XmlSaveFailure::NotSerialized:
        if (error.status == E_OUTOFMEMORY)
            return SystemCauseText(ERROR_NOT_ENOUGH_MEMORY, texts);
        return "Настройки не удаётся записать в виде XML (" + StatusText(error.status) + ").";
    case XmlSaveFailure::FormNotKept:
        return "Настройки не удаётся записать, не изменив вид файла (кодировку, концы строк).";
    case XmlSaveFailure::NoDocument:
        return "Файл настроек не загружен: записывать нечего.";
    case XmlSaveFailure::NotWritten:
    case XmlSaveFailure::None:
        break;
    }
    return SystemCauseText(error.systemError, texts);
}

// A failure of the XML library itself, not of the file: not the user's to mend.
bool IsXmlFailure(const XmlSaveError& error)
{
    return error.failure != XmlSaveFailure::NotWritten &&
           !(error.failure == XmlSaveFailure::NotSerialized && error.status == E_OUTOFMEMORY);
}

} // namespace

MessageText DescribeCommitFailure(const CommitResult& result, const std::string& settingsPath,
                                  const MessageTexts& texts)
{
    if (result.documentLost)
        return DescribeLostDocument(settingsPath);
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
        return {kCannotChange + settingsPath + "\n\n" + StatusText(result.domStatus),
                kSettingsFileCaption};
    case CommitNotSaved:
        return {texts.cannotSave.text + "\n\n" + settingsPath + "\n\n" +
                    SaveFailureText(result.saveError, texts),
                IsXmlFailure(result.saveError) ? kSettingsFileCaption : texts.cannotSave.caption};
    case CommitSaved:
        break;
    }
    return {};
}

MessageText DescribeLostDocument(const std::string& settingsPath)
{
    return {kDocumentLost + std::string("\n\n") + settingsPath, kSettingsFileCaption};
}
