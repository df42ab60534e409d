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

bool StartsAsUtf16(std::string_view bytes)
{
    return bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
}

EncodingValue FindEncodingValue(std::string_view bytes)
{
    const size_t start = bytes.rfind(kUtf8Bom, 0) == 0 ? 3 : 0;
    if (bytes.compare(start, 5, "<?xml") != 0 || start + 5 >= bytes.size() ||
        !IsBlank(bytes[start + 5]))
        return {};
    const size_t end = bytes.find("?>", start);
    if (end == std::string::npos)
        return {};
    size_t pos = bytes.find("encoding", start);
    if (pos == std::string::npos || pos > end)
        return {};
    pos += 8;
    while (pos < end && IsBlank(bytes[pos]))
        ++pos;
    if (pos >= end || bytes[pos] != '=')
        return {};
    ++pos;
    while (pos < end && IsBlank(bytes[pos]))
        ++pos;
    if (pos >= end || (bytes[pos] != '"' && bytes[pos] != '\''))
        return {};
    const size_t valueEnd = bytes.find(bytes[pos], pos + 1);
    if (valueEnd == std::string::npos || valueEnd > end)
        return {};
    return {pos + 1, valueEnd};
}

bool NamesUtf8(std::string_view name)
{
    const std::string lower = Lower(std::string(name));
    return lower == "utf-8" || lower == "utf8";
}

std::string DeclaredEncoding(std::string_view bytes)
{
    const EncodingValue value = FindEncodingValue(bytes);
    return !value.Found() ? std::string()
                          : std::string(bytes.substr(value.first, value.last - value.first));
}

void MatchDeclarationToBytes(std::string& bytes)
{
    if (StartsAsUtf16(bytes))
        return;
    const EncodingValue value = FindEncodingValue(bytes);
    if (!value.Found() ||
        NamesUtf8(std::string_view(bytes).substr(value.first, value.last - value.first)))
        return;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !text::IsValidUtf8(bytes))
        return; // the same in any ASCII-based encoding, or really in the declared one
    bytes.replace(value.first, value.last - value.first, "UTF-8");
}

} // namespace xml
