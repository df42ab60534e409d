#include "xml/Declaration.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cctype>

namespace xml
{
namespace
{
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// UTF-16 is declared by its byte order mark, and its line ends are two bytes wide.
bool IsUtf16(std::string_view bytes)
{
    return bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Where the declaration's encoding value stands: [first, last) in bytes, or
// first == npos when the bytes have no declaration naming an encoding.
struct EncodingValue
{
    size_t first = std::string::npos;
    size_t last = std::string::npos;
};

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
    return Lower(std::string(name)) == "utf-8" || Lower(std::string(name)) == "utf8";
}

} // namespace

std::string MatchDeclarationToBytes(std::string bytes)
{
    if (IsUtf16(bytes))
        return bytes;
    const EncodingValue value = FindEncodingValue(bytes);
    if (value.first == std::string::npos ||
        NamesUtf8(std::string_view(bytes).substr(value.first, value.last - value.first)))
        return bytes;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !text::IsValidUtf8(bytes))
        return bytes; // the same in any ASCII-based encoding, or really in the declared one
    bytes.replace(value.first, value.last - value.first, "UTF-8");
    return bytes;
}

bool IsFixedFormOf(std::string_view fixed, std::string_view serialized)
{
    if (IsUtf16(serialized))
        return fixed == serialized; // left as the DOM wrote it
    const bool addedBom = fixed.rfind(kUtf8Bom, 0) == 0 && serialized.rfind(kUtf8Bom, 0) != 0;
    if (addedBom)
        fixed.remove_prefix(3);

    // The encoding's name is the one span that may differ, and only to UTF-8.
    const EncodingValue was = FindEncodingValue(serialized);
    const EncodingValue is = FindEncodingValue(fixed);
    if ((was.first == std::string::npos) != (is.first == std::string::npos))
        return false;
    bool declaresUtf8 = was.first == std::string::npos;
    if (!declaresUtf8)
    {
        const std::string_view name = fixed.substr(is.first, is.last - is.first);
        declaresUtf8 = NamesUtf8(name);
        if (fixed.substr(0, is.first) != serialized.substr(0, was.first) ||
            (name != serialized.substr(was.first, was.last - was.first) && name != "UTF-8"))
            return false;
    }
    if ((declaresUtf8 || addedBom) && !text::IsValidUtf8(fixed))
        return false;
    const size_t skipFixed = is.first == std::string::npos ? 0 : is.last;
    const size_t skipSerialized = was.first == std::string::npos ? 0 : was.last;

    // The rest: equal but for a CR put before a LF, and line ends taken off the end.
    size_t i = skipFixed;
    size_t j = skipSerialized;
    while (i < fixed.size() && j < serialized.size())
    {
        if (fixed[i] == serialized[j])
            ++i, ++j;
        else if (fixed[i] == '\r' && serialized[j] == '\n' && (i == 0 || fixed[i - 1] != '\r') &&
                 (j == 0 || serialized[j - 1] != '\r'))
            ++i; // one CR put before a bare LF
        else
            return false;
    }
    return i == fixed.size() && serialized.find_first_not_of("\r\n", j) == std::string::npos;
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
