// What a screen reader hears for a window of the running program.
#pragma once

#include <windows.h>

#include <string>

namespace driver
{

// The name and description of a window's client object, asked for through
// the platform as readers ask ("" for none).
struct Spoken
{
    bool answered = false; // the window gave an accessible object
    std::wstring name;
    std::wstring description;
};

Spoken ReadAccessible(HWND hWnd);

} // namespace driver
