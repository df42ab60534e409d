#include "cli/SettingsOutput.h"

#include "setup/SettingsNames.h"
#include "text/Utf8.h"

#include <cstdio>
#include <optional>

namespace cli
{
namespace
{

struct ShownValue
{
    const char* label; // in the lines
    const char* key;   // in the object
    std::optional<std::string> text;
    std::string missing;      // said in the lines where text is unset
    std::optional<bool> flag; // a yes or no in place of a text
};

std::string NotThere(const char* element)
{
    return std::string("(no ") + element + " in " + kSettingsElement + ")";
}

ShownValue Language(const CurrentSettings& settings)
{
    ShownValue value{"language", "language", std::nullopt, NotThere(kLanguageFileElement), {}};
    if (settings.language)
        value.text = NameOf(*settings.language).code;
    else if (settings.languageFile && settings.languageFile->empty())
        value.missing = std::string("(") + kLanguageFileElement + " names no file yet)";
    else if (settings.languageFile)
        value.missing = "(" + *settings.languageFile + " is neither language's file)";
    return value;
}

// What show tells, in the window's order.
std::vector<ShownValue> ShownValues(const CurrentSettings& settings)
{
    return {
        {"nick", "nick", settings.nick, NotThere(kNickElement), {}},
        {"address", "address", settings.address, NotThere(settings.addressElement.c_str()), {}},
        {"download folder",
         "downloadFolder",
         settings.downloadDir,
         NotThere(kDownloadDirectoryElement),
         {}},
        {"shared", "shared", std::nullopt, {}, settings.shared},
        Language(settings),
    };
}

std::string Escape(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(c));
    return text;
}

} // namespace

std::string JsonString(const std::string& utf8)
{
    std::string json = "\"";
    for (char32_t c : text::Utf8ToCodePoints(utf8))
    {
        if (c == U'"' || c == U'\\')
            json += '\\', json += static_cast<char>(c);
        else if (c >= 0x20 && c < 0x7F)
            json += static_cast<char>(c);
        else if (c < 0x10000)
            json += Escape(c);
        else // a pair of surrogates, as JSON spells a character beyond 16 bits
            json +=
                Escape(0xD800 + ((c - 0x10000) >> 10)) + Escape(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return json + "\"";
}

std::string SettingsLines(const CurrentSettings& settings)
{
    std::string lines;
    for (const ShownValue& value : ShownValues(settings))
    {
        const std::string text = value.flag   ? (*value.flag ? "yes" : "no")
                                 : value.text ? *value.text
                                              : value.missing;
        lines += std::string(value.label) + ": " + text + "\n";
    }
    return lines;
}

std::string SettingsJson(const CurrentSettings& settings)
{
    std::string json;
    for (const ShownValue& value : ShownValues(settings))
    {
        const std::string text = value.flag   ? (*value.flag ? "true" : "false")
                                 : value.text ? JsonString(*value.text)
                                              : "null";
        json += (json.empty() ? "{" : ", ") + JsonString(value.key) + ": " + text;
    }
    return json + "}\n";
}

} // namespace cli
