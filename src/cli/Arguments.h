// The command line of tavikcli apply, parsed. Pure: no window, no file.
#pragma once

#include "setup/GivenChoices.h"

#include <string>
#include <vector>

namespace cli
{

struct ApplyOptions
{
    std::string folder; // "" : the working directory
    GivenChoices given; // unset: what the window would show
    bool dryRun = false;
    std::string valuesFile; // "": none; else what ValuesFile.h takes values from
};

// arguments: what follows "apply", UTF-8. False with error set on a word it
// does not know, a value missing or wrong, or a second folder.
bool ParseApplyArguments(const std::vector<std::string>& arguments, ApplyOptions& options,
                         std::string& error);

} // namespace cli
