// The guides' installer command lines, split as Windows splits them: each
// msiexec line gives only properties the package takes (or Windows
// Installer's own) with values the package accepts, and no variable msiexec
// would leave as it is; each NSIS setup line gives only the setup's switches,
// /D= last and unquoted. Deployment recipes are copied as they stand.
#include "Guides.h"
#include "ReadmeCommands.h"

#include "setup/UserValues.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <set>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> Arguments(const std::string& line)
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = ::CommandLineToArgvW(text::Utf8ToWide(line).c_str(), &count);
    for (int i = 0; split && i < count; ++i)
        arguments.push_back(text::WideToUtf8(split[i]));
    ::LocalFree(split);
    return arguments;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What a guide's msiexec line may give beside the package's values.
const std::set<std::string> kInstallerProperties = {
    "INSTALLFOLDER", "TRANSFORMS", "REINSTALL", "REINSTALLMODE", "REBOOT", "MSIFASTINSTALL"};

// Why one value of the package is one it refuses; "" when it takes it.
std::string ValueFault(const std::string& name, const std::string& value)
{
    if (value.find('%') != std::string::npos)
        return "msiexec and the setup expand no variable";
    for (const UserValue& user : kUserValues)
    {
        GivenChoices given;
        if (text::WideToUtf8(user.property) == name || text::WideToUtf8(user.setupSwitch) == name)
            return user.take(value, given);
    }
    return std::string();
}

std::string MsiexecFault(const std::vector<std::string>& arguments)
{
    std::set<std::string> known = kInstallerProperties;
    for (const UserValue& value : kUserValues)
        known.insert(text::WideToUtf8(value.property));
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument.empty())
            return "an empty argument";
        if (argument[0] == '/')
        {
            const std::string option = Lower(argument);
            // The options that take the next argument: the package or product
            // code, the log.
            if (option == "/i" || option == "/x" || option == "/fa" || option.rfind("/l", 0) == 0)
                ++i;
            continue;
        }
        const size_t equals = argument.find('=');
        if (equals == std::string::npos)
            return "'" + argument + "' is neither an option nor a property";
        const std::string name = argument.substr(0, equals);
        if (!known.count(name))
            return "the package takes no property " + name;
        const std::string fault = ValueFault(name, argument.substr(equals + 1));
        if (!fault.empty())
            return name + " " + fault;
    }
    return std::string();
}

std::string SetupFault(const std::vector<std::string>& arguments, const std::string& line)
{
    std::set<std::string> switches = {"LOG"};
    for (const UserValue& value : kUserValues)
        switches.insert(text::WideToUtf8(value.setupSwitch));
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "/S" || argument == "_?=" || argument.rfind("_?=", 0) == 0)
            continue;
        if (argument.rfind("/D=", 0) == 0)
        {
            // NSIS takes /D= as the rest of the line, blanks included.
            const size_t at = line.find("/D=");
            if (line.find('"', at) != std::string::npos)
                return "/D= is never quoted";
            break;
        }
        const size_t equals = argument.find('=');
        if (argument[0] != '/' || equals == std::string::npos)
            return "'" + argument + "' is no switch of the setup";
        const std::string name = argument.substr(1, equals - 1);
        if (!switches.count(name))
            return "the setup has no switch /" + name + "=";
        const std::string fault = ValueFault(name, argument.substr(equals + 1));
        if (!fault.empty())
            return "/" + name + "= " + fault;
    }
    return std::string();
}

TEST(InstallerCommandLines, GiveWhatTheInstallersTake)
{
    size_t msiexec = 0, setups = 0;
    for (const Guide& guide : Guides())
    {
        for (const ShownLine& shown : CodeBlockLines(guide.text))
        {
            if (shown.fence == "sh" || shown.fence == "text" || shown.fence == "powershell")
                continue;
            std::vector<std::string> arguments = Arguments(shown.text);
            // A prompt's start /wait, and its title, go before the program.
            while (!arguments.empty() && (Lower(arguments[0]) == "start" ||
                                          Lower(arguments[0]) == "/wait" || arguments[0].empty()))
                arguments.erase(arguments.begin());
            if (arguments.empty())
                continue;
            const std::string program = Lower(arguments[0]);
            std::string fault;
            if (program == "msiexec" || program == "msiexec.exe")
            {
                ++msiexec;
                fault = MsiexecFault(arguments);
            }
            else if (EndsWith(program, "zorvan-setup.exe") || EndsWith(program, "-1.exe"))
            {
                ++setups;
                fault = SetupFault(arguments, shown.text);
            }
            EXPECT_EQ(fault, "") << guide.path << ":" << shown.line << ": " << shown.text;
        }
    }
    EXPECT_GT(msiexec, 3u) << "the guides show no msiexec line";
    EXPECT_GT(setups, 0u) << "the guides show no NSIS setup line";
}

// The rules themselves, on lines a guide could have shown.
TEST(InstallerCommandLines, RefuseWhatTheInstallersDoNot)
{
    EXPECT_EQ(MsiexecFault(Arguments("msiexec /i zorvan.msi /qn NICK=%COMPUTERNAME%")),
              "NICK msiexec and the setup expand no variable");
    EXPECT_EQ(MsiexecFault(Arguments("msiexec /i zorvan.msi /qn NIKC=alice")),
              "the package takes no property NIKC");
    EXPECT_EQ(MsiexecFault(Arguments("msiexec /i zorvan.msi /qn SHARE=yes")),
              "SHARE takes 0 or 1, not 'yes'");
    EXPECT_EQ(MsiexecFault(Arguments("msiexec /i zorvan.msi /qn LANGUAGE=de")),
              "LANGUAGE takes ru or en, not 'de'");
    EXPECT_EQ(MsiexecFault(Arguments("msiexec /i zorvan.msi /qn /l*v C:\\Windows\\Logs\\z.log "
                                     "NICK=[ComputerName] IP=none")),
              "");
    EXPECT_EQ(SetupFault(Arguments("zorvan-setup.exe /S /LANG=ru"), "zorvan-setup.exe /S /LANG=ru"),
              "the setup has no switch /LANG=");
    const std::string quoted = "zorvan-setup.exe /S /D=\"C:\\Apps\\Zorvan\"";
    EXPECT_EQ(SetupFault(Arguments(quoted), quoted), "/D= is never quoted");
}

} // namespace
