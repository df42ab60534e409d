#include "setup/ApplySetup.h"

#include "folder/PathChecks.h"
#include "setup/ChangePreview.h"
#include "setup/CommitMessages.h"
#include "setup/InstallFolder.h"
#include "setup/Installation.h"
#include "setup/LoadFailureText.h"

#include <windows.h>

namespace
{

RunReport Preview(CXmlDocumentWrapper& doc, const ClientSettingsValues& values,
                  const MessageTexts& texts, const std::string& settingsPath)
{
    RunReport report;
    std::vector<SettingChange> changes;
    CommitResult failure;
    try
    {
        if (!PreviewClientSettings(doc, values, changes))
            failure.status = CommitNoSettings;
    }
    catch (const _com_error& e)
    {
        failure.status = CommitNotChanged;
        failure.domStatus = e.Error();
    }
    if (failure.status != CommitSaved)
        return report.Refuse(ApplyNotWritten,
                             DescribeCommitFailure(failure, settingsPath, texts).text);
    for (const SettingChange& change : changes)
        report.Say(change.element + ": " +
                   (change.created ? "(new)" : "'" + change.before + "'") + " → '" +
                   change.after + "'");
    report.Say(std::string(changes.empty() ? "nothing would change; " : "") +
               "dry run: nothing written");
    return report;
}

} // namespace

RunReport ApplySetup(const std::string& folder, const GivenChoices& given, bool dryRun)
{
    RunReport report;
    CXmlDocumentWrapper settings, setup;
    // A dry run writes nothing, leftovers of killed saves included.
    const Installation installation =
        OpenInstallation(InstallationFolder(folder), settings, setup,
                         dryRun ? LeftoverSaves::Leave : LeftoverSaves::Recover);
    if (!installation.SettingsLoaded())
        return report.Refuse(ApplyCannotLoad,
                             std::string(kCannotOpenSettings) + "\n" +
                                 installation.settingsPath + ": " +
                                 DescribeLoadFailure(installation.settingsError));
    // The window shows its built-in texts without a word when tavik.xml is
    // refused; an unattended run would report success with the package's
    // intent lost, so it stops.
    if (!installation.Configured() && !installation.SetupMissing())
    {
        const XmlLoadError& error = installation.setupError;
        std::string where = installation.setupPath + ":";
        if (error.line > 0)
            where += std::to_string(error.line) + ":" + std::to_string(error.column) + ":";
        return report.Refuse(ApplyCannotLoad,
                             "tavik.xml, the package's setup file, cannot be used; nothing "
                             "written\n" +
                                 where + " " + DescribeLoadFailure(error));
    }
    const StartValues& start = installation.start;
    if (given.downloadDir && !IsFolderPathText(*given.downloadDir))
        return report.Refuse(
            ApplyRefused,
            "--folder '" + *given.downloadDir +
                "' is not a folder Windows can have: give a drive-absolute path of valid "
                "folder names, such as D:\\Downloads\\ (no control characters, none of "
                "\"*/:<>?|, at most 259 characters)");
    if (given.AutoAddress() && installation.addresses.empty())
        return report.Refuse(ApplyRefused,
                             "no address of this machine was found for --ip=auto: give one "
                             "with --ip=ADDRESS (or --ip= for none)");

    // What the window would show, with what was given instead.
    const ClientSettingsValues values =
        CommitValues(installation, MergeChoices(start.choices, given));
    const SetupInputStatus status = CheckSetupInput(values.nick, values.ip);
    if (status != InputOK)
    {
        const MessageText& message = InputMessage(start.messages, status);
        return report.Refuse(ApplyRefused, message.caption + ": " + message.text);
    }
    if (dryRun)
        return Preview(settings, values, start.messages, installation.settingsPath);

    const CommitResult result = CommitClientSettings(settings, values);
    if (result.status == CommitSaved)
    {
        report.Say("written: " + installation.settingsPath);
        return report;
    }
    const MessageText message =
        DescribeCommitFailure(result, installation.settingsPath, start.messages);
    return report.Refuse(result.status == CommitBadValue ? ApplyRefused : ApplyNotWritten,
                         message.caption + ": " + message.text);
}
