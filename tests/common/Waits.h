// How long a test waits for work to be done: ms, times TAVIK_WAIT_SCALE where
// a run is known to be slow (the shipped build under emulation), so that a
// program that works is waited for and one that hangs still fails. Only for
// work; a test that waits for an event waits for the event itself.
#pragma once

#include <windows.h>

#include <cstdlib>

inline DWORD ScaledWait(DWORD ms)
{
    const char* scale = std::getenv("TAVIK_WAIT_SCALE");
    const long factor = scale ? std::strtol(scale, nullptr, 10) : 1;
    return factor > 1 ? ms * static_cast<DWORD>(factor) : ms;
}
