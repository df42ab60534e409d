// The words an unattended run spells the two check boxes with: "ru" and "en"
// for the language, "1" and "0" for sharing. tavikcli's --language= and the
// installer's LANGUAGE and SHARE properties read them here, so that both
// routes take and refuse the same words. Pure.
#pragma once

#include "setup/ClientChoices.h"

#include <optional>
#include <string>

inline constexpr char kLanguageWordRussian[] = "ru";
inline constexpr char kLanguageWordEnglish[] = "en";
inline constexpr char kSharingWordOn[] = "1";
inline constexpr char kSharingWordOff[] = "0";

// Nothing for a word that is neither.
inline std::optional<ClientLanguage> LanguageOfWord(const std::string& word)
{
    if (word == kLanguageWordRussian)
        return ClientLanguage::Russian;
    if (word == kLanguageWordEnglish)
        return ClientLanguage::English;
    return std::nullopt;
}

inline std::optional<DownloadSharing> SharingOfWord(const std::string& word)
{
    if (word == kSharingWordOn)
        return DownloadSharing::On;
    if (word == kSharingWordOff)
        return DownloadSharing::Off;
    return std::nullopt;
}

inline const char* WordOf(ClientLanguage language)
{
    return language == ClientLanguage::Russian ? kLanguageWordRussian : kLanguageWordEnglish;
}

inline const char* WordOf(DownloadSharing sharing)
{
    return sharing == DownloadSharing::On ? kSharingWordOn : kSharingWordOff;
}
