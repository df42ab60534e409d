/*
 * Checks the encoding first and then each decoded character against XML 1.0's ranges, so that
 * malformed bytes are refused before any decoding.
 */
#include "xml/XmlChars.h"

#include "text/Utf8.h"

namespace xml
{

bool IsXmlText(std::string_view utf8)
{
    if (!text::IsValidUtf8(utf8))
        return false;
    for (char32_t c : text::Utf8ToCodePoints(utf8))
    {
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace xml
