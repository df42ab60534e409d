// The machine's own IPv4 addresses, as the resolver gives them for its name.
#pragma once

#include <string>
#include <vector>

namespace win
{
class CComboBox;
}

// Dotted addresses in the resolver's order, unfiltered; empty on any failure.
std::vector<std::string> ListLocalAddresses();

// Appends each address to combo and answers the last one, or "".
std::string EnumerateLocalAddresses(const win::CComboBox& combo);
