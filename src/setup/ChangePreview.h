// What a commit would change in the settings document, found by making the
// changes and taking them back: the same code as the commit, nothing written.
#pragma once

#include "setup/ClientSettings.h"

#include <string>
#include <vector>

struct SettingChange
{
    std::string element; // e.g. "Settings/Nick"
    std::string before;  // "" with created
    std::string after;   // "" with removed
    bool created = false;
    bool removed = false;
};

// One line of a dry run: "Settings/Nick: 'old' → 'new'", "(new)" for a
// created element, "(removed)" for one taken out.
std::string DescribeChange(const SettingChange& change);

// The changes in document order of the elements written. False, with nothing
// changed, when the document has no Settings; raises what the XML layer raises.
bool PreviewClientSettings(CXmlDocumentWrapper& doc, const ClientSettingsValues& values,
                           std::vector<SettingChange>& changes);
