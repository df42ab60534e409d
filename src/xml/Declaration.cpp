/*
 * Finds the encoding name in the XML declaration of serialized bytes, and rewrites it to UTF-8
 * when the bytes prove to be that. FindEncodingValue does the parsing; DeclaredEncoding and
 * MatchDeclarationToText work on the range it returns. MatchDeclarationToText makes its tests on
 * the bytes first and asks for the document's text last, for IsUtf8Of to compare. Nothing is kept
 * between calls.
 */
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

// Offsets count from the first byte, BOM included. A declaration with version="1.0"
// encoding="utf-8", single spaces between, gives {30, 35}: the u and the closing quote. With a BOM
// in front it gives {33, 38}.
EncodingValue FindEncodingValue(std::string_view bytes)
{
    const size_t start = bytes.rfind(kUtf8Bom, 0) == 0 ? 3 : 0;
    // The blank is required because an xml-stylesheet instruction begins with the same five
    // characters.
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
    // The value ends at the same kind of quote that opened it, and that quote must come before the
    // end of the declaration.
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

bool IsDeclarationSettled(std::string_view head)
{
    if (head.size() < kUtf8Bom.size() && kUtf8Bom.substr(0, head.size()) == head)
        return false; // may yet be a BOM
    constexpr std::string_view kOpen = "<?xml";
    const std::string_view rest = head.substr(head.rfind(kUtf8Bom, 0) == 0 ? kUtf8Bom.size() : 0);
    // A prefix of the opening, or exactly the whole of it, may still grow into a declaration; "<a"
    // no longer can.
    if (rest.size() <= kOpen.size())
        return kOpen.substr(0, rest.size()) != rest;
    if (rest.compare(0, kOpen.size(), kOpen) != 0 || !IsBlank(rest[kOpen.size()]))
        return true;
    return rest.find("?>") != std::string_view::npos;
}

// Steps through both sides one non-ASCII character at a time. ASCII is skipped, so differences in
// markup, quotes or line ends do not count.
bool IsUtf8Of(std::string_view bytes, std::wstring_view text)
{
    if (!text::IsValidUtf8(bytes))
        return false;
    size_t byte = 0, unit = 0;
    for (;;)
    {
        // The next character beyond ASCII on either side; 0 at the end.
        char32_t written = 0;
        while (byte < bytes.size() && static_cast<unsigned char>(bytes[byte]) < 0x80)
            ++byte;
        if (byte < bytes.size())
        {
            const unsigned char lead = static_cast<unsigned char>(bytes[byte++]);
            const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. D0 96
            // gives 0x10, then 0x10 << 6 | 0x16 = 0x416. Reading the following bytes unchecked
            // relies on the validity test above.
            written = lead & (0x3F >> more);
            for (int i = 0; i < more; ++i)
                written = (written << 6) | (static_cast<unsigned char>(bytes[byte++]) & 0x3F);
        }
        char32_t held = 0;
        while (unit < text.size() && !held)
        {
            const char32_t c = text[unit++];
            // A surrogate pair counts as one character, as it does in UTF-8: D83D DE00 gives
            // 0x10000 + 0xF400 + 0x200 = 0x1F600.
            if (c >= 0xD800 && c < 0xDC00 && unit < text.size() && text[unit] >= 0xDC00 &&
                text[unit] < 0xE000)
                held = 0x10000 + ((c - 0xD800) << 10) + (text[unit++] - 0xDC00);
            else if (c >= 0x80)
                held = c;
        }
        if (written != held)
            return false;
        // Equal and 0 means both sides ended together; if only one had ended, the comparison above
        // would have failed.
        if (!written)
            return true;
    }
}

bool MatchDeclarationToText(std::string& bytes, const DocumentText& documentText)
{
    if (StartsAsUtf16(bytes))
        return false;
    const EncodingValue value = FindEncodingValue(bytes);
    if (!value.Found() ||
        NamesUtf8(std::string_view(bytes).substr(value.first, value.last - value.first)))
        return false;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !text::IsValidUtf8(bytes))
        return false; // the same in any ASCII-based encoding, or really in the declared one
    // Valid UTF-8 may still be the declared encoding's bytes (a capital
    // Cyrillic letter and an Ё in windows-1251): what the DOM holds decides.
    std::string_view body = bytes;
    if (body.rfind(kUtf8Bom, 0) == 0)
        body.remove_prefix(kUtf8Bom.size()); // a mark, not text
    // In the windows-1251 case the bytes D0 A8 decode as U+0428, while the DOM holds U+0420
    // U+0401, so the declaration stays.
    if (!IsUtf8Of(body, documentText()))
        return false;
    bytes.replace(value.first, value.last - value.first, "UTF-8");
    return true;
}

} // namespace xml
