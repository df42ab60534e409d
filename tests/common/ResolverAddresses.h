// The machine's IPv4 addresses as the resolver gives them for its name, found
// by the test itself: what the window offers is checked against these.
#pragma once

#include <string>
#include <vector>

// gethostbyname on the machine's own name: dotted, in the resolver's order;
// empty when the name resolves to none. (Under Wine, getaddrinfo answers the
// loopback address for the same name: the two calls are not interchangeable.)
std::vector<std::string> ResolverAddresses();
