// The window's address list, filled from the machine's own addresses.
#pragma once

#include "win/Controls.h"

#include <string>
#include <vector>

// Appends each of the machine's addresses, as found, to combo and selects the
// one the setup starts with (StartAddressIndex), when there is one.
void ShowAddresses(const win::CComboBox& combo, const std::vector<std::string>& addresses);
