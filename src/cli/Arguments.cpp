#include "cli/Arguments.h"

#include "setup/SettingsNames.h"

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

} // namespace

bool ParseApplyArguments(const std::vector<std::string>& arguments, ApplyOptions& options,
                         std::string& error, ValuesCommand command)
{
    bool haveFolder = false;
    for (const std::string& argument : arguments)
    {
        if (auto nick = ValueOf(argument, "--nick"))
            options.given.nick = *nick;
        else if (auto ip = ValueOf(argument, "--ip"))
            options.given.ip = GivenAddress(*ip);
        else if (auto folder = ValueOf(argument, "--folder"))
            options.given.downloadDir = *folder;
        else if (auto language = ValueOf(argument, "--language"))
        {
            const LanguageName* named = LanguageOfCode(*language);
            if (!named)
            {
                error = "--language takes " + LanguageCodes() + ", not '" + *language + "'";
                return false;
            }
            options.given.language = named->language;
        }
        else if (argument == "--share")
            options.given.sharing = DownloadSharing::On;
        else if (argument == "--no-share")
            options.given.sharing = DownloadSharing::Off;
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
