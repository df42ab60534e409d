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
// may load a DLL. Works on every Windows from 7 on, updated or not.
void RestrictDllSearchToSystemFolder();

// Loads name (a file name without a folder, such as L"comctl32.dll") from the
// system folder and nowhere else. Null, with the system's error code, when
// it is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);

} // namespace platform
