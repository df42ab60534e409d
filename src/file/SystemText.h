// The system's own words for its error codes, in the user's language.
#pragma once

#include <windows.h>

#include <string>

// UTF-8, without the final line break; "error N" when the system has no
// text for it.
std::string SystemText(DWORD error);

// The same for a status: a system error carried in a status reads as that
// error; others as the system words them, or as their number.
std::string StatusText(HRESULT status);
