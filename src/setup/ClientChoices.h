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
