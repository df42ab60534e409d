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

// UTF-16 is declared by its byte order mark, and its line ends are two bytes wide.
bool IsUtf16(const std::string& bytes)
{
    return bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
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
    if (IsUtf16(bytes))
        return bytes;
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

FileForm DetectFileForm(const std::string& bytes)
{
    FileForm form;
    form.byteOrderMark = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    bool sawLineEnd = false;
    bool allCrLf = true;
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
    {
        sawLineEnd = true;
        if (i == 0 || bytes[i - 1] != '\r')
            allCrLf = false;
    }
    form.crlf = sawLineEnd && allCrLf;
    form.finalNewline = !bytes.empty() && bytes.back() == '\n';
    return form;
}

std::string ApplyFileForm(std::string bytes, const FileForm& form)
{
    if (IsUtf16(bytes))
        return bytes;
    if (!form.finalNewline)
    {
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
            bytes.pop_back();
    }
    if (form.crlf)
    {
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 16);
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
                out += '\r';
            out += bytes[i];
        }
        bytes.swap(out);
    }
    if (form.byteOrderMark && bytes.rfind("\xEF\xBB\xBF", 0) != 0 && text::IsValidUtf8(bytes))
        bytes.insert(0, "\xEF\xBB\xBF");
    return bytes;
}

} // namespace xml
