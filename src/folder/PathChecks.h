// Whether a typed path can be the download folder, and making it so. No
// window: the one question and the warnings go through a CFolderPrompt.
// IsValidFolderName, IsFolderPathText and CheckOrCreatePath in CheckOnly mode
// judge the text alone; CheckOrCreatePath in Create mode, EnsureFolderExists
// and FolderExists touch the disk, as their names say.
#pragma once

#include <string>

// Results of CheckOrCreatePath and EnsureFolderExists.
enum FolderCheckResult
{
    FolderDeclined = -1, // missing, and the user did not want it created
    FolderOK = 0,
    FolderInvalid = 1,    // not a drive-absolute path of valid folder names
    FolderNotCreated = 2, // a level is not a folder after the attempt, or no such drive
};

// How EnsureFolderExists talks to the user.
class CFolderPrompt
{
public:
    virtual ~CFolderPrompt() = default;
    // True only when the user answers Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual void Warn(const std::string& text) = 0;
};

// How CheckOrCreatePath treats the disk.
enum class PathCheckMode
{
    CheckOnly, // the text alone is judged (a bare root is fine without looking)
    Create,    // each level is created in turn, outermost first, and must then be a folder
};

// One path component, UTF-8, judged byte by byte; null is invalid. Refuses
// empty names, a tab, space or dot at either end, any of "*/:<>?\|, and the
// device names (CON, NUL, COM1, LPT1.txt ...), which would name a device
// instead of a folder.
bool IsValidFolderName(const char* name);

// A drive-absolute path (X:\a\b), UTF-8; null gives FolderInvalid. In
// Create mode it touches the disk: levels created before a failure stay.
FolderCheckResult CheckOrCreatePath(const char* path, PathCheckMode mode);

// A folder value as the window writes one (the picker's choice, with a
// backslash after it) or as a package or command line gives one: what
// CheckOrCreatePath accepts, with one final backslash allowed and no control
// character anywhere. The text alone is judged; nothing on the disk is
// looked at.
bool IsFolderPathText(const std::string& folder);

// Whether two folder values name the same folder as Windows reads them:
// letter case aside, and with or without one final backslash (a drive's
// root keeps its own: "D:" is the drive's working folder, not its root). The
// text alone is judged; "." and ".." are not resolved.
bool IsSameFolderText(const std::string& a, const std::string& b);

// The picker's OK, on the disk: an existing folder is fine; a missing one is created when
// the user says Yes; anything else is reported through prompt. The texts name
// path as passed in.
FolderCheckResult EnsureFolderExists(const std::string& path, CFolderPrompt& prompt);

// True when path names an existing folder (not a file): asks the disk.
bool FolderExists(const std::string& path);
