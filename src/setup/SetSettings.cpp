/*
 * Changes chosen values of an existing installation: the given choices become a SettingsUpdate,
 * which is checked and then either previewed or committed. Preview and commit both run
 * UpdateSettings, so a dry run lists what the real run would do to the same document. The checks
 * stand before either of them, and the first one that fails ends the run with a refusal while the
 * settings document is still unaltered.
 */
#include "setup/SetSettings.h"

#include "setup/ApplySetup.h"
#include "setup/CommitMessages.h"
#include "setup/ElevatedRun.h"
#include "setup/CommitRules.h"
#include "setup/DescriptionText.h"
#include "setup/InstallFolder.h"
#include "setup/Installation.h"
#include "setup/RunRefusals.h"
#include "setup/SettingsUpdate.h"
#include "xml/XmlChars.h"

namespace
{

// Turns the choices into the texts the file is to hold. An unset choice stays unset, and
// UpdateSettings then writes nothing for it.
SettingsUpdate UpdateOf(const Installation& installation, const GivenChoices& given)
{
    SettingsUpdate update;
    update.nick = given.nick;
    if (given.ip)
    {
        // "auto" is a request, not an address, so it is resolved here; the checks and the
        // description below then work on the address itself. Without a given address the
        // description stays unset too, and the file keeps its own.
        update.address = *given.ip == kAutoAddress ? installation.start.choices.ip : *given.ip;
        update.description = MakeDescriptionText(installation.start.description, *update.address);
    }
    // Set even when no address is given; it has no effect then, as the write stops at the unset
    // value.
    update.addressElement = AddressElement(installation.start.clientMode);
    update.downloadDir = given.downloadDir;
    if (given.language)
        update.languageFile = LanguageFilePath(installation.folder, *given.language);
    update.sharing = given.sharing;
    return update;
}

// The window's checks of what is given, the address first as there.
SetupInputStatus CheckGiven(const SettingsUpdate& update)
{
    if (update.address)
    {
        // With both address and nick wrong, only the address is reported.
        if (const SetupInputStatus status = CheckAddressInput(*update.address); status != InputOK)
            return status;
    }
    return update.nick ? CheckNickInput(*update.nick) : InputOK;
}

// Answers the first text, in table order, that XML cannot hold, or FieldNone. The description is
// looked at as well, although nobody typed it, because it is made from other input. The language
// file counts as FieldInstallDir: its name comes from a fixed table, so a bad character can only
// stem from the folder in front.
ClientSettingsField FindUnwritable(const SettingsUpdate& update)
{
    const struct
    {
        const std::optional<std::string>& text;
        ClientSettingsField field;
    } texts[] = {
        {update.nick, FieldNick},
        {update.description, FieldDescription},
        {update.downloadDir, FieldDownloadDir},
        {update.languageFile, FieldInstallDir},
    };
    for (const auto& entry : texts)
    {
        if (entry.text && !xml::IsXmlText(*entry.text))
            return entry.field;
    }
    return FieldNone;
}

// Whether the document's Settings has a download folder to share; true also
// where there is no Settings, which the commit reports in its own words.
bool HasFolderToShare(CXmlDocumentWrapper& doc)
{
    try
    {
        const CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        const CXmlNodeWrapper settings(root.FindChild(kSettingsElement), TRUE);
        return !settings.HasNode() ||
               CXmlNodeWrapper(settings.FindChild(kDownloadDirectoryElement), TRUE).HasNode();
    }
    catch (const _com_error&)
    {
        return true; // the commit meets the same failure and says it
    }
}

// Makes the real changes in the loaded document, within a transaction that is never committed, and
// reports them once it has ended. The list lives outside the try block to outlast that
// transaction; if UpdateSettings raises, the assignment does not happen and the list stays empty
// beside the failure.
RunReport DryRun(CXmlDocumentWrapper& doc, const SettingsUpdate& update,
                 const Installation& installation)
{
    std::vector<SettingChange> changes;
    CommitResult failure;
    try
    {
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild(kSettingsElement), TRUE);
        if (settings.HasNode())
        {
            CXmlTransaction transaction; // everything is taken back when it ends
            changes = UpdateSettings(root, settings, update, transaction);
        }
        else
            failure.status = CommitNoSettings;
    }
    catch (const _com_error& e)
    {
        failure.status = CommitNotChanged;
        failure.domStatus = e.Error();
    }
    return ReportDryRun(changes, failure, installation.settingsPath, installation.start.messages);
}

} // namespace

RunReport SetSettings(const std::string& folder, const GivenChoices& given, bool dryRun,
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
    // Left out, the address stays as the file has it.
    if (RefuseUnusableRun(installation, given, given.ip == kAutoAddress, route, report))
        return report;
    const MessageTexts& texts = installation.start.messages;

    const SettingsUpdate update = UpdateOf(installation, given);
    if (const SetupInputStatus status = CheckGiven(update); status != InputOK)
    {
        const MessageText& message = InputMessage(texts, status);
        return report.Refuse(ApplyRefused, message.caption + ": " + message.text);
    }
    CommitResult result;
    // The result is filled in by hand, so that a text refused before the commit is described in
    // the same words as a failure of the commit.
    result.field = FindUnwritable(update);
    if (result.field != FieldNone)
    {
        result.status = CommitBadValue;
        const MessageText message = DescribeCommitFailure(result, installation.settingsPath, texts);
        return report.Refuse(ApplyRefused, message.caption + ": " + message.text);
    }
    // A folder given in the same run is written before sharing is handled, so only a run without
    // one depends on the file. Without this check UpdateSettings would find no folder, return
    // early, and the run would end well with nothing shared.
    if (update.sharing == DownloadSharing::On && !update.downloadDir && !HasFolderToShare(settings))
        return report.Refuse(ApplyRefused,
                             GivingIn(kSharingValue, route, kOnWord) + ": Settings has no " +
                                 kDownloadDirectoryElement + " to share; give " +
                                 GivingIn(kFolderValue, route, "PATH") + " as well");
    if (dryRun)
        return DryRun(settings, update, installation);

    // The callback answers whether anything was changed: an empty list gives false, which is how a
    // run without differences comes to be reported as unchanged.
    result = CommitSettingsEdit(
        settings, [&](CXmlNodeWrapper& root, CXmlNodeWrapper& element, CXmlTransaction& changes)
        { return !UpdateSettings(root, element, update, changes).empty(); });
    // CommitSaved also covers the run that had nothing to write; only the unchanged flag tells the
    // two apart.
    if (result.status == CommitSaved)
    {
        report.Say((result.unchanged ? "unchanged: " : "written: ") + installation.settingsPath);
        return report;
    }
    const MessageText message = DescribeCommitFailure(result, installation.settingsPath, texts);
    return report.Refuse(ApplyNotWritten, message.caption + ": " + message.text);
}
