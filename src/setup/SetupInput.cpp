#include "setup/SetupInput.h"

#include "text/Utf8.h"

namespace
{

constexpr size_t kMaxIPLength = 15; // 255.255.255.255
const char kIPAlphabet[] = "0123456789.";

// А..я without Ё and ё: the letters of the Russian keyboard layout that the
// client's protocol cannot carry in a nick.
bool IsRefusedCyrillic(char32_t c)
{
    return c >= U'\u0410' && c <= U'\u044F';
}

} // namespace

SetupInputStatus CheckSetupInput(const std::string& nick, const std::string& ip)
{
    const SetupInputStatus address = CheckAddressInput(ip);
    return address != InputOK ? address : CheckNickInput(nick);
}

SetupInputStatus CheckAddressInput(const std::string& ip)
{
    if (ip.size() > kMaxIPLength)
        return InputBadIP;
    if (ip.find_first_not_of(kIPAlphabet) != std::string::npos)
        return InputBadIP;
    return InputOK;
}

SetupInputStatus CheckNickInput(const std::string& nick)
{
    for (char32_t c : text::Utf8ToCodePoints(nick))
    {
        if (IsRefusedCyrillic(c))
            return InputCyrillicNick;
    }
    if (nick.empty() || nick == kDefaultNick)
        return InputBadNick;
    return InputOK;
}
