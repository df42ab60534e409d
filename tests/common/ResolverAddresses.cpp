#include <winsock2.h>
#include <ws2tcpip.h>

#include "ResolverAddresses.h"

#include <algorithm>

std::vector<std::string> ResolverAddresses()
{
    std::vector<std::string> addresses;
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return addresses;
    char name[NI_MAXHOST] = {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::gethostname(name, sizeof name) == 0 && ::getaddrinfo(name, nullptr, &hints, &found) == 0)
    {
        for (const addrinfo* a = found; a; a = a->ai_next)
        {
            char dotted[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            if (::getnameinfo(a->ai_addr, sizeof *in, dotted, sizeof dotted, nullptr, 0,
                              NI_NUMERICHOST) == 0)
                addresses.emplace_back(dotted);
        }
        ::freeaddrinfo(found);
    }
    ::WSACleanup();
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}
