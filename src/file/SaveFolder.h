// The folder of the file a save replaces, opened once and then worked in
// through its handle alone: its entries listed, the program's own files in
// it opened, removed and moved by their bare names relative to that handle.
// A name is resolved once, in the folder that was opened, so that a junction
// or link put at the folder's path or at a file's name between a check and
// the step it allows (an opportunistic lock on a file makes that moment
// easy to hold) redirects nothing, whatever rights the program runs with.
#pragma once

#include "file/FileHandle.h"
#include "file/ReplacementCalls.h"

#include <windows.h>

#include <string>
#include <vector>

// The system's answer to an open that meets a symbolic link it will not
// follow; MinGW's headers do not name it.
#ifndef ERROR_STOPPED_ON_SYMLINK
#define ERROR_STOPPED_ON_SYMLINK 681L
#endif

namespace file
{

// One entry of the folder, as the folder's handle lists it.
struct FolderEntry
{
    std::wstring name;
    DWORD attributes = 0;
    FILETIME written{};
};

class CSaveFolder
{
public:
    explicit CSaveFolder(const CReplacementCalls& calls) : m_calls(calls) {}

    // Opens the folder at path itself: ERROR_SUCCESS, or the system's code;
    // ERROR_PATH_NOT_FOUND where there is no such folder,
    // ERROR_STOPPED_ON_SYMLINK where path names a link, a mount point or any
    // other reparse point (refused, not followed: the folder's own files,
    // its rights and its trust are what the program judged), ERROR_DIRECTORY
    // where it is no folder.
    DWORD Open(const std::wstring& path);

    HANDLE Handle() const { return m_folder.get(); }
    const CReplacementCalls& Calls() const { return m_calls; }

    // Every entry but "." and "..", through the folder's handle; false
    // when it cannot be listed (what was listed is then not to be trusted
    // whole, and nothing is done with it).
    bool List(std::vector<FolderEntry>& entries) const;

    // Opens name in the folder: the entry itself (a link there is opened,
    // not followed; a folder is not opened). ERROR_SUCCESS with file open,
    // or the system's code, ERROR_FILE_NOT_FOUND where there is none.
    DWORD OpenFile(const std::wstring& name, DWORD access, CFileHandle& file) const;

    // Whether the open file is one this program may change or remove as its
    // own: a plain file (no reparse point, no folder) with exactly one name.
    // A second hard link would carry a change of its attributes to a file
    // elsewhere, which the user who made the link may not change himself.
    bool IsPlainFileAlone(HANDLE file) const;

    // Removes name when it is a plain file alone (IsPlainFileAlone): its
    // attributes cleared (a read-only one from a copy of the folder, or from
    // Wine run as root, must not keep it) and deleted through its own
    // handle, never by a path. ERROR_SUCCESS, ERROR_FILE_NOT_FOUND where it
    // is gone, ERROR_STOPPED_ON_SYMLINK where it is no plain file alone (left
    // as it is), or the system's code.
    DWORD RemoveOwnFile(const std::wstring& name) const;

    // Gives the open file (opened with DELETE) the bare name in this folder,
    // replacing a file of that name when replace is set. ERROR_SUCCESS or the
    // system's code.
    DWORD MoveHere(HANDLE file, const std::wstring& name, bool replace) const;

private:
    const CReplacementCalls& m_calls;
    CFileHandle m_folder{INVALID_HANDLE_VALUE};
};

} // namespace file
