#include "cli/Apply.h"

#include "cli/Console.h"
#include "cli/InstallFolder.h"
#include "cli/LoadFailureText.h"
#include "setup/ChangePreview.h"
#include "setup/CommitMessages.h"
#include "setup/LocalAddresses.h"
#include "setup/StartValues.h"
#include "text/Utf8.h"
#include "xml/SaveFiles.h"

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
    catch (const _com_error&)
    {
        CommitResult result;
        result.status = CommitNotChanged;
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
    const std::string folder = InstallationFolder(options.folder);
    const std::string settingsPath = folder + "\\Zorvan.xml";
    // As the window does at start; a dry run writes nothing, this included.
    if (!options.dryRun)
        xml::RecoverFromInterruptedSaves(text::Utf8ToWide(settingsPath));
    CXmlDocumentWrapper settings;
    XmlLoadError loadError;
    if (!settings.TryLoad(settingsPath, &loadError))
    {
        PrintError(std::string(kCannotOpenSettings) + "\n" + settingsPath + ": " +
                   DescribeLoadFailure(loadError) + "\n");
        return ApplyCannotLoad;
    }

    CXmlDocumentWrapper setup;
    SetupConfig config;
    const bool configured = LoadSetupConfig(setup, folder + "\\tavik.xml", config);
    const std::vector<std::string> addresses = ListLocalAddresses();
    const StartValues start = MakeStartValues(configured ? &config : nullptr,
                                              addresses.empty() ? std::string() : addresses.back());

    const std::string nick = options.nick.value_or(start.nick);
    const std::string ip = !options.ip || *options.ip == "auto" ? start.ip : *options.ip;
    const std::string downloadDir = options.downloadDir.value_or(start.downloadDir);
    const int share = options.share.value_or(start.shareDownloads);
    const int russian = options.russian.value_or(start.useRussian);

    const SetupInputStatus status = CheckSetupInput(nick, ip);
    if (status != InputOK)
    {
        const MessageText& message = InputMessage(start.messages, status);
        PrintError(message.caption + ": " + message.text + "\n");
        return ApplyRefused;
    }
    const ClientSettingsValues values{nick,        ip,    start.description, start.clientMode,
                                      downloadDir, share, russian,           folder};
    if (options.dryRun)
        return PrintPreview(settings, values, start.messages, settingsPath);

    const CommitResult result = CommitClientSettings(settings, values);
    if (result.status == CommitSaved)
    {
        Print("written: " + settingsPath + "\n");
        return ApplyWritten;
    }
    const MessageText message = DescribeCommitFailure(result, settingsPath, start.messages);
    PrintError(message.caption + ": " + message.text + "\n");
    return result.status == CommitBadValue ? ApplyRefused : ApplyNotWritten;
}

} // namespace cli
