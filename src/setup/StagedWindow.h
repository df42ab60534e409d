// The setup window of an installer's interface, run on a staged copy before
// anything is installed: tavik.exe, the package's Zorvan.xml and tavik.xml
// in a folder of the installing user's own. The window runs in the caller's
// process's token (an installer's interface runs as the user who started
// it); what it saved is read back here, in that same process, and handed on
// only as values, which the installer's elevated step checks as it checks
// values given on its command line. No window ever runs with the rights of
// the step that installs, and that step reads no file a user names.
#pragma once

#include "setup/GivenChoices.h"

#include <string>

enum class StagedWindowOutcome
{
    Saved,        // given holds the values saved
    NothingSaved, // left with Escape, ended in failure, or saved nothing new
    NotShown,     // cause says why the window must not run in this process
    NotStarted,   // cause says why tavik.exe could not start
    Unreadable,   // cause says why what was saved is not the window's
};

struct StagedWindowResult
{
    StagedWindowOutcome outcome = StagedWindowOutcome::NothingSaved;
    GivenChoices given;
    std::string cause; // UTF-8, one line, for NotShown, NotStarted and Unreadable
};

// Runs folder's tavik.exe there (it takes its installation folder from its
// working directory) until its window closes, and reads back what it saved
// into folder's Zorvan.xml, whose bytes before the window were shipped. The
// window is not shown to LocalSystem (no one would see it, and the folder
// picker would hand out its rights) nor, elevated, in a folder a user can
// change. Needs COM initialised on the thread.
StagedWindowResult RunStagedWindow(const std::wstring& folder, const std::string& shipped);
