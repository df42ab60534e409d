#include "xml/Declaration.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstring>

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

std::string DeclaredEncoding(std::string_view bytes)
{
    const EncodingValue value = FindEncodingValue(bytes);
    return value.first == std::string::npos
               ? std::string()
               : std::string(bytes.substr(value.first, value.last - value.first));
}

void MatchDeclarationToBytes(std::string& bytes)
{
    if (IsUtf16(bytes))
        return;
    const EncodingValue value = FindEncodingValue(bytes);
    if (value.first == std::string::npos ||
        NamesUtf8(std::string_view(bytes).substr(value.first, value.last - value.first)))
        return;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !text::IsValidUtf8(bytes))
        return; // the same in any ASCII-based encoding, or really in the declared one
    bytes.replace(value.first, value.last - value.first, "UTF-8");
}

namespace
{

// FNV-1a over 8-byte words, then the bytes left: quick enough for a large
// file, and a lost, doubled or changed byte changes it.
std::uint64_t HashRun(std::uint64_t hash, std::string_view run)
{
    constexpr std::uint64_t kPrime = 1099511628211ull;
    size_t i = 0;
    for (; i + 8 <= run.size(); i += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, run.data() + i, 8);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;
    }
    for (; i < run.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(run[i])) * kPrime;
    return hash;
}

} // namespace

ContentFingerprint TakeFingerprint(std::string_view bytes)
{
    ContentFingerprint fingerprint;
    const EncodingValue value = FindEncodingValue(bytes);
    if (value.first != std::string::npos)
        fingerprint.encoding = bytes.substr(value.first, value.last - value.first);
    const size_t last = bytes.find_last_not_of("\r\n");
    const std::string_view text =
        bytes.substr(0, last == std::string::npos ? 0 : last + 1); // final line ends off
    const size_t start = text.rfind(kUtf8Bom, 0) == 0 ? kUtf8Bom.size() : 0;

    // Line by line, so that the fixed bytes are hashed in the same runs: each
    // line without a CR before its LF, the encoding's name left out.
    std::uint64_t hash = 14695981039346656037ull;
    for (size_t pos = start; pos <= text.size();)
    {
        size_t lf = text.find('\n', pos);
        const bool lineEnd = lf != std::string::npos;
        size_t end = lineEnd ? lf : text.size();
        if (lineEnd && end > pos && text[end - 1] == '\r')
            --end;
        if (value.first >= pos && value.last <= end)
        {
            hash = HashRun(hash, text.substr(pos, value.first - pos));
            hash = HashRun(hash, text.substr(value.last, end - value.last));
        }
        else
        {
            hash = HashRun(hash, text.substr(pos, end - pos));
        }
        if (!lineEnd)
            break;
        hash = (hash ^ '\n') * 1099511628211ull;
        pos = lf + 1;
    }
    fingerprint.hash = hash;
    return fingerprint;
}

bool IsFixedFormOf(std::string_view fixed, const ContentFingerprint& serialized)
{
    const ContentFingerprint is = TakeFingerprint(fixed);
    if (is.hash != serialized.hash ||
        (is.encoding != serialized.encoding && is.encoding != "UTF-8"))
        return false;
    if (IsUtf16(fixed))
        return true;
    const bool saysUtf8 =
        fixed.rfind(kUtf8Bom, 0) == 0 || is.encoding.empty() || NamesUtf8(is.encoding);
    return !saysUtf8 || text::IsValidUtf8(fixed);
}

void CFileFormReader::Feed(std::string_view piece)
{
    if (piece.empty())
        return;
    if (m_head.size() < kUtf8Bom.size())
        m_head += piece.substr(0, kUtf8Bom.size() - m_head.size());
    for (size_t i = piece.find('\n'); i != std::string::npos; i = piece.find('\n', i + 1))
    {
        m_bSawLineEnd = true;
        const char before = i == 0 ? m_cLast : piece[i - 1];
        if (before != '\r')
            m_bAllCrLf = false;
    }
    m_nSeen += piece.size();
    m_cLast = piece.back();
}

FileForm CFileFormReader::Result() const
{
    FileForm form;
    form.byteOrderMark = m_head == kUtf8Bom;
    form.crlf = m_bSawLineEnd && m_bAllCrLf;
    form.finalNewline = m_nSeen > 0 && m_cLast == '\n';
    return form;
}

FileForm DetectFileForm(std::string_view bytes)
{
    CFileFormReader reader;
    reader.Feed(bytes);
    return reader.Result();
}

void ApplyFileForm(std::string& bytes, const FileForm& form)
{
    if (IsUtf16(bytes))
        return;
    if (!form.finalNewline)
    {
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
            bytes.pop_back();
    }
    if (form.crlf)
    {
        size_t bare = 0;
        for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
            bare += i == 0 || bytes[i - 1] != '\r';
        // Widened in place, back to front: no second copy of a large file.
        size_t from = bytes.size();
        bytes.resize(from + bare);
        size_t to = bytes.size();
        while (bare)
        {
            const char c = bytes[--from];
            bytes[--to] = c;
            if (c == '\n' && (from == 0 || bytes[from - 1] != '\r'))
            {
                bytes[--to] = '\r';
                --bare;
            }
        }
    }
    if (form.byteOrderMark && bytes.rfind(kUtf8Bom, 0) != 0 && text::IsValidUtf8(bytes))
        bytes.insert(0, kUtf8Bom);
}

} // namespace xml
