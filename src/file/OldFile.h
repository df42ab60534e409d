// What a replacement reads of the file it replaces before it makes the new
// one: the new file is made with it, not given it afterwards.
#pragma once

#include "file/ReplacementCalls.h"

#include <windows.h>

#include <string>
#include <vector>

namespace file
{

struct OldFile
{
    bool exists = false;
    DWORD attributes = 0;
    FILETIME created{};
    DWORD reparseTag = 0; // with FILE_ATTRIBUTE_REPARSE_POINT only
    // Self-relative: owner, group and DACL with its control bits (protected,
    // inherited). Empty where the file system keeps no security.
    std::vector<BYTE> security;
};

// Reads path's file itself, not what a link there points to, all through
// calls (its opening, information, reparse tag and descriptor). ERROR_SUCCESS
// with exists false when there is no file of that name; ERROR_SUCCESS with
// the rest filled when there is; else the system's code for why it cannot
// be read (the save must not make a file whose rights it does not know).
DWORD ReadOldFile(const std::wstring& path, const CReplacementCalls& calls, OldFile& old);

// A link's or a mount point's: its name stands for another file.
bool IsLink(const OldFile& old);

} // namespace file
