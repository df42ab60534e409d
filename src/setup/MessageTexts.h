// The texts of the window's messages: the package's own where tavik.xml gives
// them, the built-in Russian ones otherwise. Pure: no window.
#pragma once

#include "setup/SetupInput.h"

#include <string>

// Said when Zorvan.xml cannot be loaded, before tavik.xml is read: never reworded.
inline constexpr char kCannotOpenSettings[] =
    "Немогу открыть файл с настройками. кривая сборка установщика?";
inline constexpr char kCannotOpenSettingsCaption[] = "Ошибка доступа";

struct MessageText
{
    std::string text;
    std::string caption;
};

struct MessageTexts
{
    MessageText badIP;
    MessageText cyrillicNick;
    MessageText badNick;
    MessageText noSettings;
    MessageText cannotSave; // the lead sentence; path and cause follow
    std::string tryAgain;   // closes a message whose cause can pass; empty: built-in
    // True when the package worded the save failure itself: its cause is then
    // told in the system's own words, which speak the user's language.
    bool causeInSystemWords = false;

    // The built-in Russian texts.
    MessageTexts();
};

// The message for a failed input check (status other than InputOK).
const MessageText& InputMessage(const MessageTexts& texts, SetupInputStatus status);
