#include <winsock2.h>
#include <ws2tcpip.h>

#include "setup/LocalAddresses.h"

#include <cstring>

namespace
{
// Releases Winsock when the lookup is done, however it ends.
class CWinsock
{
public:
    CWinsock() { m_bStarted = ::WSAStartup(MAKEWORD(2, 2), &m_data) == 0; }
    ~CWinsock()
    {
        if (m_bStarted)
            ::WSACleanup();
    }
    CWinsock(const CWinsock&) = delete;
    CWinsock& operator=(const CWinsock&) = delete;
    bool Started() const { return m_bStarted; }

private:
    WSADATA m_data{};
    bool m_bStarted;
};
} // namespace

std::vector<std::string> ListLocalAddresses()
{
    std::vector<std::string> addresses;
    CWinsock winsock;
    if (!winsock.Started())
        return addresses;
    // Room for the longest name DNS allows, not only the NetBIOS length.
    char hostName[NI_MAXHOST];
    if (::gethostname(hostName, sizeof hostName) != 0)
        return addresses;
    const hostent* host = ::gethostbyname(hostName);
    if (!host)
        return addresses;
    for (char** entry = host->h_addr_list; *entry; ++entry)
    {
        in_addr address{};
        std::memcpy(&address, *entry, sizeof address);
        addresses.emplace_back(::inet_ntoa(address)); // copied: the next call reuses the buffer
    }
    return addresses;
}
