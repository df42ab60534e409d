// The package builder's tavik.xml, read into plain values.
#pragma once

#include "setup/MessageTexts.h"
#include "setup/WindowTexts.h"
#include "xml/XmlDocumentWrapper.h"

#include <string>
#include <vector>

struct SetupConfig
{
    // Interface: texts of the window, row by row of WindowTexts(). A missing
    // element reads as "".
    WindowTextValues texts;
    // PreSettings: "0" turns a box off; anything else, missing included, on.
    std::string defDownloads;
    int defShareDownloads = 1;
    int defUseLocal = 1;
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

// Every element tavik.xml may hold, by section, for a checker of the file.
struct SetupConfigElement
{
    const char* section;
    const char* element;
    const char* labels; // what its text labels in the window; null: not a label
};
const std::vector<SetupConfigElement>& SetupConfigElements();
