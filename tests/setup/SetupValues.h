// The setup's values as tests spell them: the two choices as check-box
// states, and a window text by its element's name.
#pragma once

#include "setup/ClientChoices.h"
#include "setup/WindowTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

inline DownloadSharing SharingOf(int checked)
{
    return checked ? DownloadSharing::On : DownloadSharing::Off;
}
inline ClientLanguage LanguageOf(int checked)
{
    return checked ? ClientLanguage::Russian : ClientLanguage::English;
}
inline int CheckOf(DownloadSharing sharing)
{
    return sharing == DownloadSharing::On ? 1 : 0;
}
inline int CheckOf(ClientLanguage language)
{
    return language == ClientLanguage::Russian ? 1 : 0;
}

// values' text for element; a test that names no window text fails.
inline const std::string& TextOf(const WindowTextValues& values, std::string_view element)
{
    const std::vector<WindowText>& rows = WindowTexts();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (element == rows[i].element)
            return values.at(i);
    }
    ADD_FAILURE() << "no window text is called " << element;
    static const std::string none;
    return none;
}
