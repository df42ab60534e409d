// The machine's IPv4 addresses as a test finds them, asked another way than
// the program asks: what the window offers is checked against these.
#pragma once

#include <string>
#include <vector>

// getaddrinfo on the machine's own name, IPv4 only, dotted, sorted; empty
// when the name resolves to none.
std::vector<std::string> ResolverAddresses();
