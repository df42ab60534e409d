#include "xml/Declaration.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cctype>

namespace xml
{
namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

std::string MatchDeclarationToBytes(std::string bytes)
{
    if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0)
        return bytes; // UTF-16: declared by its byte order mark
    const size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    if (bytes.compare(start, 5, "<?xml") != 0 || start + 5 >= bytes.size() ||
        !IsBlank(bytes[start + 5]))
        return bytes;
    const size_t end = bytes.find("?>", start);
    if (end == std::string::npos)
        return bytes;
    size_t pos = bytes.find("encoding", start);
    if (pos == std::string::npos || pos > end)
        return bytes;
    pos += 8;
    while (pos < end && IsBlank(bytes[pos]))
        ++pos;
    if (pos >= end || bytes[pos] != '=')
        return bytes;
    ++pos;
    while (pos < end && IsBlank(bytes[pos]))
        ++pos;
    if (pos >= end || (bytes[pos] != '"' && bytes[pos] != '\''))
        return bytes;
    const char quote = bytes[pos];
    const size_t valueStart = pos + 1;
    const size_t valueEnd = bytes.find(quote, valueStart);
    if (valueEnd == std::string::npos || valueEnd > end)
        return bytes;
    const std::string name = Lower(bytes.substr(valueStart, valueEnd - valueStart));
    if (name == "utf-8" || name == "utf8")
        return bytes;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !text::IsValidUtf8(bytes))
        return bytes; // the same in any ASCII-based encoding, or really in the declared one
    bytes.replace(valueStart, valueEnd - valueStart, "UTF-8");
    return bytes;
}

} // namespace xml
