#include "setup/ApplySetup.h"

#include "setup/ChangePreview.h"
#include "setup/CommitMessages.h"
#include "setup/ElevatedRun.h"
#include "setup/InstallFolder.h"
#include "setup/Installation.h"
#include "setup/RunRefusals.h"

#include <windows.h>

namespace
{

RunReport Preview(CXmlDocumentWrapper& doc, const ClientSettingsValues& values,
                  const MessageTexts& texts, const std::string& settingsPath)
{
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
    return ReportDryRun(changes, failure, settingsPath, texts);
}

} // namespace

RunReport ApplySetup(const std::string& folder, const GivenChoices& given, bool dryRun,
                     ValueRoute route)
{
    RunReport report;
    CXmlDocumentWrapper settings, setup;
    // Elevated, nothing is touched in a folder others may change, not even
    // read: its leftovers and its Zorvan.xml may be links placed there.
    if (const std::string fault = ElevatedFolderFault(InstallationFolder(folder)); !fault.empty())
        return report.Refuse(ApplyCannotLoad, fault);
    // A dry run writes nothing, leftovers of killed saves included.
    const Installation installation =
        OpenInstallation(InstallationFolder(folder), settings, setup,
                         dryRun ? LeftoverSaves::Leave : LeftoverSaves::Recover);
    // Left out, the address is the machine's own, as the window shows it.
    if (RefuseUnusableRun(installation, given, given.AutoAddress(), route, report))
        return report;
    const StartValues& start = installation.start;

    // What the window would show, with what was given instead.
    const ClientSettingsValues values =
        CommitValues(installation, MergeChoices(start.choices, given));
    const SetupInputStatus status = CheckSetupInput(values.choices.nick, values.choices.ip);
    if (status != InputOK)
    {
        const MessageText& message = InputMessage(start.messages, status);
        return report.Refuse(ApplyRefused, message.caption + ": " + message.text);
    }
    if (dryRun)
    {
        // A dry run answers as the write would: a value the file cannot hold
        // is refused here too, not listed as a change.
        CommitResult unwritable;
        unwritable.field = FindUnwritableField(values);
        if (unwritable.field == FieldNone)
            return Preview(settings, values, start.messages, installation.settingsPath);
        unwritable.status = CommitBadValue;
        const MessageText message =
            DescribeCommitFailure(unwritable, installation.settingsPath, start.messages);
        return report.Refuse(ApplyRefused, message.caption + ": " + message.text);
    }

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
