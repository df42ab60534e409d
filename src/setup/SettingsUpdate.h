// Changing only some of the values in Zorvan.xml: each value given is
// written where the commit writes it, and only where the file holds
// something else; sharing stays one entry for the download folder.
#pragma once

#include "setup/ChangePreview.h"
#include "setup/ClientChoices.h"
#include "xml/XmlNodeWrapper.h"
#include "xml/XmlTransaction.h"

#include <optional>
#include <string>
#include <vector>

// The texts to write, as they go into the file; unset: left as it is.
struct SettingsUpdate
{
    std::optional<std::string> nick;
    std::optional<std::string> description; // follows the address
    std::optional<std::string> downloadDir;
    std::optional<std::string> address;
    std::string addressElement; // where the client mode puts the address
    std::optional<std::string> languageFile;
    std::optional<DownloadSharing> sharing;
};

// root: the document element; settings: its Settings child, which must hold
// a node. Writes each value update gives that the file does not hold, in
// the commit's order and its way (a missing element is inserted first in
// its parent, the address element is never created). A new download folder
// takes its Downloads entries along, or drops them where the new folder is
// shared already or sharing is turned off. Sharing on adds an entry only
// where none names the download folder; off removes those that do, with the
// indentation in front of each, and nothing else. Answers what changed, in
// the order it was done; none: nothing was. Every change goes through
// changes. Raises what the XML layer raises.
std::vector<SettingChange> UpdateSettings(CXmlNodeWrapper& root, CXmlNodeWrapper& settings,
                                          const SettingsUpdate& update, CXmlTransaction& changes);
