// tavikcli show's output: the values Zorvan.xml holds, as "name: value"
// lines for a reader, or as one JSON object for a script.
#pragma once

#include "setup/CurrentSettings.h"

#include <string>

namespace cli
{

// One line a value, in the order the window shows them; a missing element
// says so in place of its value.
std::string SettingsLines(const CurrentSettings& settings);

// One object, one line: nick, address, downloadFolder and language are
// strings or null (element missing, language file unknown), shared is true
// or false. ASCII only: every other character is escaped, so that a reader
// decoding the output in any code page gets the same text.
std::string SettingsJson(const CurrentSettings& settings);

// text as a JSON string, quotes included.
std::string JsonString(const std::string& utf8);

} // namespace cli
