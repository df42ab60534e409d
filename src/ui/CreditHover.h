// The credit line takes the mouse only while the pointer is strictly inside it.
#pragma once

#include <windows.h>

// Edges count as outside.
inline bool IsStrictlyInside(const RECT& rc, POINT pt)
{
    return rc.left < pt.x && pt.x < rc.right && rc.top < pt.y && pt.y < rc.bottom;
}
