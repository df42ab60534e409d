// Where the process takes its DLLs from. Installation and extraction folders
// are often writable by the user while the program runs with more rights, so
// nothing may be loaded from the program's own folder or the working
// directory: only from the system folder.
#pragma once

#include <windows.h>

namespace platform
{

// From here on every load that names no folder, the program's own and those
// that system DLLs make later (the shell, the XML parser), searches the
// system folder only. Call it first thing in a program, before anything that
// may load a DLL. That holds where SetDefaultDllDirectories exists: Windows 8
// on, and Windows 7 with the loader update (KB2533623). On a Windows 7 without
// it only the working directory leaves the search; the program's own folder
// stays first for what system DLLs load by name, and only the program's own
// loads through LoadSystemLibrary are safe there.
void RestrictDllSearchToSystemFolder();

// Turns on the redirection guard where Windows has it (Windows 11, and
// Windows 10 from its 2022 updates): from here on the process follows no
// junction that a user without administrators' rights made. Elsewhere it
// does nothing; the folder checks before any write still hold there. Call it
// beside RestrictDllSearchToSystemFolder.
void GuardAgainstRedirection();

// Loads name (a file name without a folder, such as L"comctl32.dll") from the
// system folder and nowhere else. Null, with the system's error code, when
// it is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);

} // namespace platform
