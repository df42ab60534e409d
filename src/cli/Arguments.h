// The command line of tavikcli apply, parsed. Pure: no window, no file.
#pragma once

#include "setup/ClientChoices.h"

#include <optional>
#include <string>
#include <vector>

namespace cli
{

struct ApplyOptions
{
    std::string folder;              // "" : the working directory
    std::optional<std::string> nick; // unset: what the window would show
    std::optional<std::string> ip;   // unset or "auto": the window's address
    std::optional<std::string> downloadDir;
    std::optional<DownloadSharing> sharing;
    std::optional<ClientLanguage> language;
    bool dryRun = false;
    std::string valuesFile; // "": none; else what ValuesFile.h takes values from
};

// arguments: what follows "apply", UTF-8. False with error set on a word it
// does not know, a value missing or wrong, or a second folder.
bool ParseApplyArguments(const std::vector<std::string>& arguments, ApplyOptions& options,
                         std::string& error);

} // namespace cli
