#include "setup/MessageTexts.h"

MessageTexts::MessageTexts()
    : badIP{"Введите другой ip.", "Неверный ip"},
      cyrillicNick{"ОФИЦИАЛЬНЫЙ ПРОТОКОЛ Zorvan НЕ ПОДДЕРЖИВАЕТ РУССКИЕ СИМВОЛЫ. пожалуйста "
                   "введите ник ЛАТИНСКИМИ символами",
                   "Введите другой ник."},
      badNick{"Введите другой ник.", "Неверный Ник"},
      noSettings{"В файле настроек нет раздела Settings, поэтому записать настройки некуда. "
                 "Кривая сборка установщика?",
                 "Ошибка в файле настроек"},
      cannotSave{"Не удалось сохранить файл настроек. Файл остался прежним.", "Ошибка записи"}
{
}

const MessageText& InputMessage(const MessageTexts& texts, SetupInputStatus status)
{
    switch (status)
    {
    case InputBadIP:
        return texts.badIP;
    case InputCyrillicNick:
        return texts.cyrillicNick;
    case InputBadNick:
    case InputOK:
        break;
    }
    return texts.badNick;
}
