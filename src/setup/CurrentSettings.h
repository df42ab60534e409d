// What Zorvan.xml holds of the values tavik writes, read where the commit
// writes them: the first element of each name, the address from the element
// the package's client mode chooses.
#pragma once

#include "setup/ClientChoices.h"
#include "xml/XmlNodeWrapper.h"

#include <optional>
#include <string>
#include <vector>

struct CurrentSettings
{
    // Unset: the element is not there (or, for all of them, no Settings).
    std::optional<std::string> nick;
    std::optional<std::string> address;
    std::string addressElement; // where address was looked for
    std::optional<std::string> downloadDir;
    std::optional<std::string> languageFile;
    // Unset when languageFile names neither language's file.
    std::optional<ClientLanguage> language;
    // A Downloads entry of Share names the download folder.
    bool shared = false;
};

// root: the document element. Raises what the XML layer raises.
CurrentSettings ReadCurrentSettings(const CXmlNodeWrapper& root, const std::string& clientMode);

// The Share children that share folder as the download folder: each
// Directory whose Virtual is "Downloads" and whose text names the same
// folder (IsSameFolderText), in document order. None for an empty share.
// Raises what the XML layer raises.
std::vector<XmlNodeRef> DownloadsEntries(const CXmlNodeWrapper& share, const std::string& folder);
