// tavikcli: the console companion of tavik.exe.
#include "cli/Check.h"
#include "cli/Console.h"
#include "cli/SettingsOutput.h"
#include "cli/ValuesFile.h"
#include "platform/SystemLibraries.h"
#include "setup/ApplySetup.h"
#include "setup/SetSettings.h"
#include "setup/SettingsNames.h"
#include "setup/ShowSettings.h"
#include "text/Utf8.h"

#include "ProgramVersion.h"

#include <windows.h>
#include <objbase.h>

#include <string>
#include <vector>

namespace
{

// The language codes from their table, so that a language added there is
// offered here.
const std::string kLanguageOption = "[--language=" + LanguageCodes("|") + "]";

const std::string kUsage =
    "usage: tavikcli check [FOLDER]\n"
    "       tavikcli apply [FOLDER] [--nick=NICK] [--ip=ADDRESS|auto|none]\n"
    "                      [--folder=PATH] [--share|--no-share] " + kLanguageOption + "\n"
    "                      [--values=FILE] [--dry-run]\n"
    "       tavikcli show [FOLDER] [--json]\n"
    "       tavikcli set [FOLDER] [--nick=NICK] [--ip=ADDRESS|auto|none]\n"
    "                    [--folder=PATH] [--share|--no-share] " + kLanguageOption + "\n"
    "                    [--dry-run]\n"
    "       tavikcli --version\n"
    "\n"
    "Writes into FOLDER\\Zorvan.xml (default: the working directory) what the setup\n"
    "window would write, checked as the window checks it; FOLDER\\tavik.xml, when\n"
    "there is one, gives the defaults, the description and the client mode. A value\n"
    "left out is what the window would show at start; --ip=auto (the default) is the\n"
    "address the window would select, --ip=none (or --ip=) writes no address, as the\n"
    "window does for an empty field. --dry-run prints the elements that would\n"
    "change, old value -> new, and writes nothing. --values takes the values left\n"
    "out from FILE, a Zorvan.xml that tavik.exe saved in a copy of the package\n"
    "(an installer's interface), each checked as its option is.\n"
    "\n"
    "show prints what FOLDER\\Zorvan.xml holds: nick, address, download folder,\n"
    "whether that folder is shared, and language, one 'name: value' line each, or\n"
    "one JSON object with --json. It writes nothing; exit code 1 when the file\n"
    "cannot be loaded, or tavik.xml is there and cannot be.\n"
    "\n"
    "set changes only the values given, each checked as apply checks it; the rest of\n"
    "the file stays as it is. --share adds the download folder's shared entry only\n"
    "when there is none, --no-share removes it, and a new --folder takes it along.\n"
    "When the file holds every value given already, nothing is written and it\n"
    "prints 'unchanged: FILE'. Its exit codes are apply's.\n"
    "\n"
    "check reads FOLDER\\tavik.xml and FOLDER\\Zorvan.xml exactly as tavik.exe reads\n"
    "them and prints what a package builder should know, one finding a line:\n"
    "FILE:LINE:COLUMN: error|warning|note: text. Exit codes of check: 0 clean (notes\n"
    "only), 1 with warnings, 2 with errors. It writes nothing.\n"
    "\n"
    "Exit codes of apply and set:\n"
    "  0  written (with --dry-run: nothing wrong; with set: also unchanged)\n"
    "  1  Zorvan.xml cannot be loaded, or tavik.xml is there and cannot be\n"
    "  2  bad command line, input the checks refuse, a --folder that cannot be a\n"
    "     Windows path, or no address found for --ip=auto\n"
    "  3  the file could not be written; it is untouched\n";

// tavikcli show: the values, or why there are none.
int RunShow(const std::vector<std::string>& arguments)
{
    cli::ShowOptions options;
    std::string error;
    if (!cli::ParseShowArguments(arguments, options, error))
    {
        cli::PrintError("tavikcli show: " + error + "\n\n" + kUsage);
        return ApplyRefused;
    }
    ::CoInitialize(nullptr);
    const SettingsShown shown = ShowSettings(options.folder);
    ::CoUninitialize();
    if (shown.report.exitCode != 0)
        return cli::PrintReport(shown.report);
    cli::Print(options.json ? cli::SettingsJson(shown.settings)
                            : cli::SettingsLines(shown.settings));
    return 0;
}

// tavikcli apply and set: the values given, from the command line and for
// apply from a values file, through the one core each.
int RunValues(const std::string& command, const std::vector<std::string>& arguments)
{
    const bool apply = command == "apply";
    cli::ApplyOptions options;
    std::string error;
    if (!cli::ParseApplyArguments(arguments, options, error,
                                  apply ? cli::ValuesCommand::Apply : cli::ValuesCommand::Set))
    {
        cli::PrintError("tavikcli " + command + ": " + error + "\n\n" + kUsage);
        return ApplyRefused;
    }
    ::CoInitialize(nullptr);
    int code = ApplyRefused;
    if (!apply)
        code = cli::PrintReport(SetSettings(options.folder, options.given, options.dryRun));
    else if (options.valuesFile.empty() || cli::TakeValuesFile(options, error))
        code = cli::PrintReport(ApplySetup(options.folder, options.given, options.dryRun));
    else
        cli::PrintError("tavikcli apply: " + error + "\n");
    ::CoUninitialize();
    return code;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Before anything loads a DLL.
    platform::RestrictDllSearchToSystemFolder();
    platform::GuardAgainstRedirection();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(text::WideToUtf8(argv[i]));
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h" ||
        arguments[0] == "/?")
    {
        cli::Print(kUsage);
        return arguments.empty() ? ApplyRefused : ApplyWritten;
    }
    if (arguments[0] == "--version")
    {
        cli::Print("tavikcli " TAVIK_VERSION_STRING "\n");
        return ApplyWritten;
    }
    if (arguments[0] == "check")
    {
        if (arguments.size() > 2)
        {
            cli::PrintError("tavikcli check: one folder only\n\n" + std::string(kUsage));
            return cli::CheckUsageError;
        }
        ::CoInitialize(nullptr);
        const int code = cli::RunCheck(arguments.size() == 2 ? arguments[1] : std::string());
        ::CoUninitialize();
        return code;
    }
    const std::string command = arguments[0];
    arguments.erase(arguments.begin());
    if (command == "show")
        return RunShow(arguments);
    if (command == "apply" || command == "set")
        return RunValues(command, arguments);
    cli::PrintError("tavikcli: unknown command '" + command + "'\n\n" + kUsage);
    return ApplyRefused;
}
