// The folder-trust walk's reads of the disk in one place: the program takes
// the system's own (SystemFolderLevels()); a test gives a chain of levels of
// its own, with owners and rights no test machine would let it make.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One level of a path as the walk reads it: through one handle that does not
// follow a reparse point, so that what is judged is the level itself.
struct FolderLevel
{
    // The step that failed; None when the level was read.
    enum class Step
    {
        None,
        Open,
        Information,
        Security,
    } failed = Step::None;
    DWORD error = ERROR_SUCCESS; // the system's code of the step that failed
    DWORD attributes = 0;        // once the level was opened and read
    // Self-relative, with owner and DACL; left empty for a level that is no
    // folder, whose rights are not read.
    std::vector<BYTE> descriptor;
};

class CFolderLevels
{
public:
    virtual ~CFolderLevels() = default;

    // GetFileAttributesW: the level's attributes, or INVALID_FILE_ATTRIBUTES
    // with error set to the system's code. Only to tell whether a level is
    // there; what is judged is read by Read.
    virtual DWORD Attributes(const std::wstring& level, DWORD& error) const;

    // Opens level itself (FILE_FLAG_OPEN_REPARSE_POINT), reads its
    // attributes and, when it is a folder, its owner and DACL through that
    // handle.
    virtual FolderLevel Read(const std::wstring& level) const;
};

// The system's own reads.
const CFolderLevels& SystemFolderLevels();
