#include <winsock2.h>

#include "ResolverAddresses.h"

std::vector<std::string> ResolverAddresses()
{
    std::vector<std::string> addresses;
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return addresses;
    char name[256] = {};
    const hostent* host = ::gethostname(name, sizeof name) == 0 ? ::gethostbyname(name) : nullptr;
    for (char** entry = host ? host->h_addr_list : nullptr; entry && *entry; ++entry)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*entry);
        addresses.push_back(std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                            std::to_string(bytes[2]) + "." + std::to_string(bytes[3]));
    }
    ::WSACleanup();
    return addresses;
}
