// Which texts an XML 1.0 document can hold. Pure: no window, no file.
#pragma once

#include <string_view>

namespace xml
{

// True when every character of the UTF-8 text may stand in an XML 1.0
// document: tab, line feed, carriage return, U+0020-U+D7FF, U+E000-U+FFFD
// and U+10000 up. A DOM will store anything; no parser reads the rest back.
bool IsXmlText(std::string_view utf8);

} // namespace xml
