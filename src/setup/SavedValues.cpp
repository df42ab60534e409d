/*
 * Fills the unset choices of an unattended run from a saved Zorvan.xml, and reads the client mode
 * out of a folder's tavik.xml. The mode decides which element the address is read from, so a
 * caller needs it before it can take the saved values.
 */
#include "setup/SavedValues.h"

#include "setup/CommitRules.h"
#include "setup/CurrentSettings.h"
#include "setup/SettingsNames.h"
#include "setup/InstallFolder.h"
#include "setup/SetupConfig.h"
#include "setup/SetupFile.h"
#include "text/Utf8.h"
#include "xml/XmlNodeWrapper.h"

#include <optional>


bool TakeSavedValues(CXmlDocumentWrapper& doc, const std::string& clientMode, GivenChoices& given,
                     std::string& error)
{
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper settings(root.FindChild(kSettingsElement), TRUE);
    if (!settings.HasNode())
    {
        error = "it has no Settings element";
        return false;
    }
    // Read as show reads it: the same elements, and the folder shared when
    // a Downloads entry names it, wherever it stands.
    const CurrentSettings current = ReadCurrentSettings(root, clientMode);
    // Both refusals come before the first assignment, so a document that is turned down leaves
    // given as it was.
    if (!current.language)
    {
        error = "its LanguageFile names neither " + LanguageFiles(" nor ");
        return false;
    }
    if (!given.language)
        given.language = *current.language;
    if (!given.nick)
        given.nick = current.nick;
    if (!given.downloadDir)
        given.downloadDir = current.downloadDir;
    if (!given.ip)
        given.ip = current.address;
    if (!given.sharing)
        given.sharing = current.shared ? DownloadSharing::On : DownloadSharing::Off;
    return true;
}

std::string ClientModeOf(const std::string& folder)
{
    CXmlDocumentWrapper setup;
    SetupConfig config;
    // A failed load gives the same "" as a file without a mode, so a caller cannot tell the two
    // apart.
    if (!LoadSetupConfig(setup, InstallationFolder(folder) + "\\" + kSetupFileName, config))
        return std::string();
    return config.clientMode;
}
