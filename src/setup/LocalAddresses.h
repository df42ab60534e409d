// The machine's own IPv4 addresses, as the resolver gives them for its name.
#pragma once

#include <string>
#include <vector>

// Dotted addresses in the resolver's order, unfiltered; empty on any failure.
std::vector<std::string> ListLocalAddresses();
