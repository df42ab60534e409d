// The package builder's tavik.xml, read into plain values.
#pragma once

#include "setup/ClientChoices.h"
#include "setup/MessageTexts.h"
#include "setup/WindowTexts.h"
#include "xml/XmlDocumentWrapper.h"

#include <string>

struct SetupConfig
{
    // What each element fills is told by its row in SetupFileElements().
    // Interface: texts of the window, row by row of WindowTexts(). A missing
    // element reads as "".
    WindowTextValues texts = EmptyWindowTexts();
    // PreSettings: only "0" turns a box off (FlagIsOn).
    std::string defDownloads;
    DownloadSharing defShareDownloads = DownloadSharing::On;
    ClientLanguage defUseLocal = ClientLanguage::Russian;
    // Settings: modes the commit interprets.
    std::string description;
    std::string clientMode;
    // Interface, optional: the messages; a missing or empty element keeps the
    // built-in text.
    MessageTexts messages;
};

// doc holds the loaded configuration. Raises what the XML layer raises.
SetupConfig ReadSetupConfig(CXmlDocumentWrapper& doc);

// Loads path into doc and reads it whole. False, with config untouched, when
// there is no file that loads (missing, not well-formed, with a DTD: error
// says which, when given) or its reading fails half-way (error then says
// ParserFailed): as good as no configuration.
bool LoadSetupConfig(CXmlDocumentWrapper& doc, const std::string& path, SetupConfig& config,
                     XmlLoadError* error = nullptr);
