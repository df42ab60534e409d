// The window's address list, filled from the machine's own addresses.
#pragma once

#include "win/Controls.h"

#include <string>
#include <vector>

// Appends each of the machine's addresses, as found, to combo and answers
// the last one, or "".
std::string EnumerateLocalAddresses(const win::CComboBox& combo,
                                    const std::vector<std::string>& addresses);
