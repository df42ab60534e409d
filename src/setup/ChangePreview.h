// What a commit would change in the settings document, found by making the
// changes and taking them back: the same code as the commit, nothing written.
#pragma once

#include "setup/ClientSettings.h"
#include "setup/MessageTexts.h"
#include "setup/RunReport.h"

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

// What a dry run says: each change, and that nothing was written; or, where
// failure (any status but CommitSaved) stopped it, why, with apply's "not
// written" exit code.
RunReport ReportDryRun(const std::vector<SettingChange>& changes, const CommitResult& failure,
                       const std::string& settingsPath, const MessageTexts& texts);

// The changes in document order of the elements written. False, with nothing
// changed, when the document has no Settings; raises what the XML layer raises.
bool PreviewClientSettings(CXmlDocumentWrapper& doc, const ClientSettingsValues& values,
                           std::vector<SettingChange>& changes);
