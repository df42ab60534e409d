// The two choices of the check boxes: whether the download folder is shared
// and what language the client speaks. Named, so that one cannot stand for
// the other. Each is its check box's state: 0 unticked, 1 ticked, which
// the window's data exchange relies on. Pure.
#pragma once

enum class DownloadSharing
{
    Off = 0,
    On = 1,
};

enum class ClientLanguage
{
    English = 0,
    Russian = 1,
};

// A check box's state (0 or 1) as a choice, and back.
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
