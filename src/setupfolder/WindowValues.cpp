#include "setupfolder/WindowValues.h"

namespace
{

constexpr wchar_t kSeparator = L'|';

// The characters NSIS's and GetOptions' parsing give a meaning to, the
// separator and the escape itself, and every control character.
bool MustEscape(wchar_t c)
{
    return c < 0x20 || c == 0x7F || c == L'%' || c == kSeparator || c == L'"' || c == L'\'' ||
           c == L'`' || c == L'/' || c == L' ';
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

} // namespace

std::wstring EncodeWindowValues(const std::vector<std::wstring>& values)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring encoded;
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i != 0)
            encoded += kSeparator;
        for (const wchar_t c : values[i])
        {
            if (!MustEscape(c))
                encoded += c;
            else
            {
                encoded += L'%';
                encoded += kHex[(c >> 4) & 0xF];
                encoded += kHex[c & 0xF];
            }
        }
    }
    return encoded;
}

std::optional<std::vector<std::wstring>> DecodeWindowValues(const std::wstring& encoded)
{
    std::vector<std::wstring> values(1);
    for (size_t i = 0; i < encoded.size(); ++i)
    {
        const wchar_t c = encoded[i];
        if (c == kSeparator)
            values.emplace_back();
        else if (c != L'%')
        {
            if (MustEscape(c))
                return std::nullopt;
            values.back() += c;
        }
        else
        {
            const int high = i + 2 < encoded.size() ? HexDigit(encoded[i + 1]) : -1;
            const int low = high >= 0 ? HexDigit(encoded[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            values.back() += static_cast<wchar_t>(high * 16 + low);
            i += 2;
        }
    }
    if (values.size() != kWindowValueCount)
        return std::nullopt;
    return values;
}
