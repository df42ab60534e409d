#include "text/Utf8.h"

static_assert(sizeof(wchar_t) == 2, "the platform's wide text is UTF-16");

namespace text
{
namespace
{

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at utf8[pos] and advances pos past it. Overlong forms,
// surrogates and values above U+10FFFF are malformed.
char32_t DecodeOne(std::string_view utf8, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
    {
        ++pos;
        return lead;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    }
    else
    {
        ++pos;
        return kReplacement;
    }
    size_t i = pos + 1;
    for (int n = 0; n < extra; ++n, ++i)
    {
        if (i >= utf8.size() || (byte(i) & 0xC0) != 0x80)
        {
            pos = i; // resynchronise at the first byte that does not continue
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u32string Utf8ToCodePoints(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
        out += DecodeOne(utf8, pos);
    return out;
}

std::wstring Utf8ToWide(std::string_view utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();)
    {
        const char32_t cp = DecodeOne(utf8, pos);
        if (cp >= 0x10000)
        {
            out += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        else
        {
            out += static_cast<wchar_t>(cp);
        }
    }
    return out;
}

std::string WideToUtf8(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i)
    {
        char32_t cp = static_cast<char16_t>(wide[i]);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size())
        {
            const char32_t low = static_cast<char16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = kReplacement; // a surrogate without its partner
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace text

namespace text
{
bool IsValidUtf8(std::string_view bytes)
{
    for (size_t pos = 0; pos < bytes.size();)
    {
        const size_t start = pos;
        const char32_t cp = DecodeOne(bytes, pos);
        // Only a real U+FFFD in the text may decode to the replacement character.
        if (cp == kReplacement && bytes.substr(start, pos - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}
} // namespace text
