#include "cli/Arguments.h"

#include "setup/ChoiceWords.h"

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

} // namespace

bool ParseApplyArguments(const std::vector<std::string>& arguments, ApplyOptions& options,
                         std::string& error)
{
    bool haveFolder = false;
    for (const std::string& argument : arguments)
    {
        if (auto nick = ValueOf(argument, "--nick"))
            options.given.nick = *nick;
        else if (auto ip = ValueOf(argument, "--ip"))
            options.given.ip = *ip;
        else if (auto folder = ValueOf(argument, "--folder"))
            options.given.downloadDir = *folder;
        else if (auto language = ValueOf(argument, "--language"))
        {
            options.given.language = LanguageOfWord(*language);
            if (!options.given.language)
            {
                error = "--language takes ru or en, not '" + *language + "'";
                return false;
            }
        }
        else if (argument == "--share")
            options.given.sharing = DownloadSharing::On;
        else if (argument == "--no-share")
            options.given.sharing = DownloadSharing::Off;
        else if (auto values = ValueOf(argument, "--values"))
            options.valuesFile = *values;
        else if (argument == "--dry-run")
            options.dryRun = true;
        else if (argument.rfind("-", 0) == 0)
        {
            error = "unknown option '" + argument + "'";
            return false;
        }
        else if (haveFolder)
        {
            error = "one installation folder only, not also '" + argument + "'";
            return false;
        }
        else
        {
            options.folder = argument;
            haveFolder = true;
        }
    }
    return true;
}

} // namespace cli
