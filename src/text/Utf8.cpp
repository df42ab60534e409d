#include "text/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

static_assert(sizeof(wchar_t) == 2, "the platform's wide text is UTF-16");

namespace text
{
namespace
{

int Length(size_t size)
{
    // The converters count in int; no text of this program comes near that.
    if (size > static_cast<size_t>(INT_MAX))
        throw std::length_error("text too long to convert");
    return static_cast<int>(size);
}

} // namespace

std::wstring Utf8ToWide(std::string_view utf8)
{
    if (utf8.empty())
        return std::wstring();
    const int size = Length(utf8.size());
    // Without MB_ERR_INVALID_CHARS each malformed sequence becomes U+FFFD.
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed);
    return wide;
}

std::string WideToUtf8(std::wstring_view wide)
{
    if (wide.empty())
        return std::string();
    const int size = Length(wide.size());
    // A surrogate without its partner comes out as U+FFFD.
    const int needed =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::u32string Utf8ToCodePoints(std::string_view utf8)
{
    const std::wstring wide = Utf8ToWide(utf8);
    std::u32string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i)
    {
        const char32_t unit = static_cast<char16_t>(wide[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size())
        {
            const char32_t low = static_cast<char16_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                out += 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
                continue;
            }
        }
        out += unit;
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    return bytes.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                  Length(bytes.size()), nullptr, 0) > 0;
}

namespace
{

// Where a character that the end of bytes cuts short begins; bytes.size()
// when none is.
size_t CutCharacter(std::string_view bytes)
{
    const size_t lookBack = std::min<size_t>(bytes.size(), 3);
    for (size_t back = 1; back <= lookBack; ++back)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its lead is further back
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

// How many bytes bytes begins with below 0x80, eight at a time.
size_t AsciiPrefix(std::string_view bytes)
{
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

void CUtf8Validator::Feed(std::string_view piece)
{
    if (!m_bValid || piece.empty())
        return;
    if (!m_carry.empty())
    {
        // Complete the cut character from the front of this piece, alone.
        size_t take = 0;
        while (take < piece.size() && take < 3 &&
               (static_cast<unsigned char>(piece[take]) & 0xC0) == 0x80)
            ++take;
        m_carry.append(piece.data(), take);
        piece.remove_prefix(take);
        const size_t cut = CutCharacter(m_carry);
        if (cut != m_carry.size() && piece.empty() && m_carry.size() < 4)
            return; // still cut short: wait for more
        m_bValid = IsValidUtf8(m_carry);
        m_carry.clear();
        if (!m_bValid)
            return;
    }
    // ASCII, most of a settings file, is valid as it is: the converter is
    // asked only from the first byte beyond it.
    piece.remove_prefix(AsciiPrefix(piece));
    const size_t cut = CutCharacter(piece);
    m_bValid = IsValidUtf8(piece.substr(0, cut));
    m_carry.assign(piece.substr(cut));
}

bool CUtf8Validator::IsValid() const
{
    return m_bValid && (m_carry.empty() || IsValidUtf8(m_carry));
}

std::string MessageToUtf8(std::wstring_view message)
{
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.remove_suffix(1);
    return WideToUtf8(message);
}

} // namespace text
