// The package builder's tavik.xml, read into plain values.
#pragma once

#include "setup/MessageTexts.h"
#include "xml/XmlDocumentWrapper.h"

#include <string>
#include <vector>

struct SetupConfig
{
    // Interface: texts of the window. A missing element reads as "".
    std::string caption;
    std::string headerTitle;
    std::string headerText;
    std::string useLocal;
    std::string shareDownloads;
    std::string next;
    std::string browse;
    std::string nickLabel;
    std::string ipHint;
    std::string ipLabel;
    std::string nickHint;
    std::string downloadLabel;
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
// there is no file that loads (missing, not well-formed, with a DTD) or its
// reading fails half-way: as good as no configuration.
bool LoadSetupConfig(CXmlDocumentWrapper& doc, const std::string& path, SetupConfig& config);

// Every element tavik.xml may hold, by section, for a checker of the file.
struct SetupConfigElement
{
    const char* section;
    const char* element;
    const char* labels; // what its text labels in the window; null: not a label
};
const std::vector<SetupConfigElement>& SetupConfigElements();
