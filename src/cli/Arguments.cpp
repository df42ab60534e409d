#include "cli/Arguments.h"

#include "setup/UserValues.h"

namespace cli
{
namespace
{

// "--name=value" gives value; anything else nothing.
std::optional<std::string> ValueOf(const std::string& argument, const char* name)
{
    const std::string prefix = std::string(name) + "=";
    if (argument.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return argument.substr(prefix.size());
}

// A word that is no option: the folder, once. False with error set on a
// word that looks like an option or a second folder.
bool TakeFolder(const std::string& argument, std::string& folder, bool& haveFolder,
                std::string& error)
{
    if (argument.rfind("-", 0) == 0)
    {
        error = "unknown option '" + argument + "'";
        return false;
    }
    if (haveFolder)
    {
        error = "one installation folder only, not also '" + argument + "'";
        return false;
    }
    folder = argument;
    haveFolder = true;
    return true;
}

// True when argument gives one of the user's values (kUserValues), taken
// into given, or refused with error set.
bool TakeValue(const std::string& argument, GivenChoices& given, std::string& error)
{
    for (const UserValue& value : kUserValues)
    {
        if (value.onFlag && (argument == value.onFlag || argument == value.offFlag))
        {
            error = value.take(argument == value.onFlag ? kOnWord : kOffWord, given);
            return true;
        }
        if (!value.option)
            continue;
        if (const auto word = ValueOf(argument, value.option))
        {
            if (std::string why = value.take(*word, given); !why.empty())
                error = std::string(value.option) + " " + why;
            return true;
        }
    }
    return false;
}

} // namespace

bool ParseApplyArguments(const std::vector<std::string>& arguments, ApplyOptions& options,
                         std::string& error, ValuesCommand command)
{
    bool haveFolder = false;
    for (const std::string& argument : arguments)
    {
        if (TakeValue(argument, options.given, error))
        {
            if (!error.empty())
                return false;
        }
        else if (auto values = ValueOf(argument, "--values");
                 values && command == ValuesCommand::Apply)
            options.valuesFile = *values;
        else if (argument == "--dry-run")
            options.dryRun = true;
        else if (!TakeFolder(argument, options.folder, haveFolder, error))
            return false;
    }
    return true;
}

bool ParseShowArguments(const std::vector<std::string>& arguments, ShowOptions& options,
                        std::string& error)
{
    bool haveFolder = false;
    for (const std::string& argument : arguments)
    {
        if (argument == "--json")
            options.json = true;
        else if (!TakeFolder(argument, options.folder, haveFolder, error))
            return false;
    }
    return true;
}

} // namespace cli
