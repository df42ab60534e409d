#include "text/Utf8.h"

#include <windows.h>

#include <climits>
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

std::string MessageToUtf8(std::wstring_view message)
{
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.remove_suffix(1);
    return WideToUtf8(message);
}

} // namespace text
