// The command lines of tavikcli apply, set and show, parsed. Pure: no
// window, no file.
#pragma once

#include "setup/GivenChoices.h"

#include <string>
#include <vector>

namespace cli
{

struct ApplyOptions
{
    std::string folder; // "" : the working directory
    GivenChoices given; // unset: what the window would show (apply), left as it is (set)
    bool dryRun = false;
    std::string valuesFile; // "": none; else what ValuesFile.h takes values from
};

// Which command's words a command line may hold: set takes apply's values
// and --dry-run, not --values.
enum class ValuesCommand
{
    Apply,
    Set,
};

// arguments: what follows "apply" or "set", UTF-8. False with error set on a
// word the command does not know, a value missing or wrong, or a second
// folder.
bool ParseApplyArguments(const std::vector<std::string>& arguments, ApplyOptions& options,
                         std::string& error, ValuesCommand command = ValuesCommand::Apply);

struct ShowOptions
{
    std::string folder; // "" : the working directory
    bool json = false;
};

// arguments: what follows "show", UTF-8; as ParseApplyArguments.
bool ParseShowArguments(const std::vector<std::string>& arguments, ShowOptions& options,
                        std::string& error);

} // namespace cli
