#include "cli/Apply.h"

#include "cli/Console.h"
#include "cli/InstallFolder.h"
#include "cli/LoadFailureText.h"
#include "setup/ChangePreview.h"
#include "setup/CommitMessages.h"
#include "setup/Installation.h"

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
    const StartValues& start = installation.start;

    ClientSettingsValues values;
    values.nick = options.nick.value_or(start.nick);
    values.ip = !options.ip || *options.ip == "auto" ? start.ip : *options.ip;
    values.descriptionMode = start.description;
    values.clientMode = start.clientMode;
    values.downloadDir = options.downloadDir.value_or(start.downloadDir);
    values.sharing = options.sharing.value_or(start.sharing);
    values.language = options.language.value_or(start.language);
    values.installDir = installation.folder;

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
