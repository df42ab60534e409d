// The window's address list, filled from the machine's own addresses.
#pragma once

#include "win/Controls.h"

#include <string>

// Appends each local address to combo and answers the last one, or "".
std::string EnumerateLocalAddresses(const win::CComboBox& combo);
