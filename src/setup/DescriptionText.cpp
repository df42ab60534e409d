#include "setup/DescriptionText.h"

#include "setup/CommitRules.h"

std::string MakeDescriptionText(const std::string& mode, const std::string& ip)
{
    if (mode == kDescriptionSegment)
    {
        const size_t first = ip.find('.');
        const size_t second = first == std::string::npos ? first : ip.find('.', first + 1);
        const size_t third = second == std::string::npos ? second : ip.find('.', second + 1);
        if (third == std::string::npos)
            return std::string();
        return ip.substr(second + 1, third - second - 1);
    }
    if (mode == kDescriptionAddress)
        return ip;
    return mode;
}
