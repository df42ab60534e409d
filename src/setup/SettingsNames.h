// Zorvan.xml as tavik names it: the elements it writes and reads, the
// attribute of a shared folder, and the client's language files, spelt once
// for the commit, the readers and tavikcli check. Pure.
#pragma once

#include "setup/ClientChoices.h"

#include <string>

// The file itself, in the installation folder.
inline constexpr char kSettingsFileName[] = "Zorvan.xml";

// The document element's children; Settings holds the values.
inline constexpr char kSettingsElement[] = "Settings";
inline constexpr char kShareElement[] = "Share";

// Settings' children.
inline constexpr char kNickElement[] = "Nick";
inline constexpr char kDescriptionElement[] = "Description";
inline constexpr char kDownloadDirectoryElement[] = "DownloadDirectory";
inline constexpr char kLanguageFileElement[] = "LanguageFile";
inline constexpr char kExternalIpElement[] = "ExternalIp";
inline constexpr char kServerElement[] = "Server";

// A Share child: a folder the client shares under the name its Virtual
// attribute gives; the download folder is shared as "Downloads".
inline constexpr char kSharedFolderElement[] = "Directory";
inline constexpr char kVirtualAttribute[] = "Virtual";
inline constexpr char kDownloadsVirtual[] = "Downloads";

// The client's interface languages: the code tavikcli takes, the file in
// the installation folder that LanguageFile names, and the language's name.
struct LanguageName
{
    ClientLanguage language;
    const char* code;
    const char* file; // appended to the installation folder
    const char* name;
};
inline constexpr LanguageName kLanguageNames[] = {
    {ClientLanguage::Russian, "ru", "\\russian.xml", "Russian"},
    {ClientLanguage::English, "en", "\\english.xml", "English"},
};

inline const LanguageName& NameOf(ClientLanguage language)
{
    for (const LanguageName& entry : kLanguageNames)
    {
        if (entry.language == language)
            return entry;
    }
    return kLanguageNames[0];
}

// The language of code ("ru", "en"); null for any other text.
inline const LanguageName* LanguageOfCode(const std::string& code)
{
    for (const LanguageName& entry : kLanguageNames)
    {
        if (code == entry.code)
            return &entry;
    }
    return nullptr;
}

// "ru or en": the codes an unattended run takes, from the table, with
// separator between them.
inline std::string LanguageCodes(const char* separator = " or ")
{
    std::string codes;
    for (const LanguageName& entry : kLanguageNames)
        codes += (codes.empty() ? "" : separator) + std::string(entry.code);
    return codes;
}

// "russian.xml nor english.xml": the language files, from the table, with
// separator between them.
inline std::string LanguageFiles(const char* separator)
{
    std::string files;
    for (const LanguageName& entry : kLanguageNames)
        files += (files.empty() ? "" : separator) + std::string(entry.file + 1);
    return files;
}

// The language whose file ends path, exactly as the commit writes it; null
// when path names neither. The folder in front is not looked at.
inline const LanguageName* LanguageOfFile(const std::string& path)
{
    for (const LanguageName& entry : kLanguageNames)
    {
        const std::string file = entry.file;
        if (path.size() >= file.size() &&
            path.compare(path.size() - file.size(), file.size(), file) == 0)
            return &entry;
    }
    return nullptr;
}
