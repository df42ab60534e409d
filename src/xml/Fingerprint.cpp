#include "xml/Fingerprint.h"

#include "text/Utf8.h"
#include "xml/Declaration.h"

#include <cstring>

namespace xml
{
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
    if (value.Found())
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
    if (StartsAsUtf16(fixed))
        return true;
    const bool saysUtf8 =
        fixed.rfind(kUtf8Bom, 0) == 0 || is.encoding.empty() || NamesUtf8(is.encoding);
    return !saysUtf8 || text::IsValidUtf8(fixed);
}

} // namespace xml
