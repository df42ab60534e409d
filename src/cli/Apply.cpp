#include "cli/Apply.h"

#include "cli/Console.h"
#include "folder/PathChecks.h"
#include "setup/ChangePreview.h"
#include "setup/CommitMessages.h"
#include "setup/InstallFolder.h"
#include "setup/Installation.h"
#include "setup/LoadFailureText.h"

#include <windows.h>

namespace cli
{
namespace
{

int PrintPreview(CXmlDocumentWrapper& doc, const ClientSettingsValues& values,
                 const MessageTexts& texts, const std::string& settingsPath)
{
    std::vector<SettingChange> changes;
    bool ok = false;
    try
    {
        ok = PreviewClientSettings(doc, values, changes);
    }
    catch (const _com_error& e)
    {
        CommitResult result;
        result.status = CommitNotChanged;
        result.domStatus = e.Error();
        PrintError(DescribeCommitFailure(result, settingsPath, texts).text + "\n");
        return ApplyNotWritten;
    }
    if (!ok)
    {
        CommitResult result;
        result.status = CommitNoSettings;
        PrintError(DescribeCommitFailure(result, settingsPath, texts).text + "\n");
        return ApplyNotWritten;
    }
    std::string out;
    for (const SettingChange& change : changes)
        out += change.element + ": " + (change.created ? "(new)" : "'" + change.before + "'") +
               " → '" + change.after + "'\n";
    Print(out + (changes.empty() ? "nothing would change; " : "") + "dry run: nothing written\n");
    return ApplyWritten;
}

} // namespace

int RunApply(const ApplyOptions& options)
{
    CXmlDocumentWrapper settings, setup;
    // A dry run writes nothing, leftovers of killed saves included.
    const Installation installation =
        OpenInstallation(InstallationFolder(options.folder), settings, setup,
                         options.dryRun ? LeftoverSaves::Leave : LeftoverSaves::Recover);
    if (!installation.SettingsLoaded())
    {
        PrintError(std::string(kCannotOpenSettings) + "\n" + installation.settingsPath + ": " +
                   DescribeLoadFailure(installation.settingsError) + "\n");
        return ApplyCannotLoad;
    }
    // The window shows its built-in texts without a word when tavik.xml is
    // refused; an unattended run would report success with the package's
    // intent lost, so it stops.
    if (!installation.Configured() && !installation.SetupMissing())
    {
        const XmlLoadError& error = installation.setupError;
        std::string where = installation.setupPath + ":";
        if (error.line > 0)
            where += std::to_string(error.line) + ":" + std::to_string(error.column) + ":";
        PrintError("tavik.xml, the package's setup file, cannot be used; nothing written\n" +
                   where + " " + DescribeLoadFailure(error) + "\n");
        return ApplyCannotLoad;
    }
    const StartValues& start = installation.start;
    if (options.downloadDir && !IsFolderPathText(*options.downloadDir))
    {
        PrintError("--folder '" + *options.downloadDir +
                   "' is not a folder Windows can have: give a drive-absolute path of valid "
                   "folder names, such as D:\\Downloads\\ (no control characters, none of "
                   "\"*/:<>?|, at most 259 characters)\n");
        return ApplyRefused;
    }
    const bool autoAddress = !options.ip || *options.ip == "auto";
    if (autoAddress && installation.addresses.empty())
    {
        PrintError("no address of this machine was found for --ip=auto: give one with "
                   "--ip=ADDRESS (or --ip= for none)\n");
        return ApplyRefused;
    }

    // What the window would show, with what the command line says instead.
    SetupChoices choices = start.choices;
    choices.nick = options.nick.value_or(choices.nick);
    if (!autoAddress)
        choices.ip = *options.ip;
    choices.downloadDir = options.downloadDir.value_or(choices.downloadDir);
    choices.sharing = options.sharing.value_or(choices.sharing);
    choices.language = options.language.value_or(choices.language);
    const ClientSettingsValues values = CommitValues(installation, choices);

    const SetupInputStatus status = CheckSetupInput(values.nick, values.ip);
    if (status != InputOK)
    {
        const MessageText& message = InputMessage(start.messages, status);
        PrintError(message.caption + ": " + message.text + "\n");
        return ApplyRefused;
    }
    if (options.dryRun)
        return PrintPreview(settings, values, start.messages, installation.settingsPath);

    const CommitResult result = CommitClientSettings(settings, values);
    if (result.status == CommitSaved)
    {
        Print("written: " + installation.settingsPath + "\n");
        return ApplyWritten;
    }
    const MessageText message =
        DescribeCommitFailure(result, installation.settingsPath, start.messages);
    PrintError(message.caption + ": " + message.text + "\n");
    return result.status == CommitBadValue ? ApplyRefused : ApplyNotWritten;
}

} // namespace cli
