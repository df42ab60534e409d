/*
 * Opens the installation, refuses in the report when its settings did not load or it is unusable,
 * and otherwise reads the current settings from the parsed document. Each refusal leaves the
 * settings as constructed, so a caller looks at the report first.
 */
#include "setup/ShowSettings.h"

#include "setup/ApplySetup.h"
#include "setup/InstallFolder.h"
#include "setup/Installation.h"
#include "setup/LoadFailureText.h"
#include "setup/RunRefusals.h"

namespace
{

// "PATH:LINE:COLUMN: error: cause: tavik would refuse to start", as check
// reports the file.
std::string DescribeRefusedSettings(const Installation& installation)
{
    const XmlLoadError& error = installation.settingsError;
    std::string where = installation.settingsPath + ":";
    if (error.line > 0)
        where += std::to_string(error.line) + ":" + std::to_string(error.column) + ":";
    const bool missing =
        error.failure == XmlLoadFailure::CannotRead &&
        (error.systemError == ERROR_FILE_NOT_FOUND || error.systemError == ERROR_PATH_NOT_FOUND);
    return where + " error: " + (missing ? "missing" : DescribeLoadFailure(error)) + ": " +
           kSettingsRefusedConsequence;
}

} // namespace

SettingsShown ShowSettings(const std::string& folder)
{
    SettingsShown shown;
    CXmlDocumentWrapper settings, setup;
    const Installation installation =
        OpenInstallation(InstallationFolder(folder), settings, setup, LeftoverSaves::Leave);
    // Checked first, so that a settings file that did not load is reported in the words above,
    // whatever else is wrong with the installation.
    if (!installation.SettingsLoaded())
    {
        shown.report.Refuse(ApplyCannotLoad, DescribeRefusedSettings(installation));
        return shown;
    }
    if (RefuseUnusableInstallation(installation, shown.report))
        return shown;
    // A COM error while the nodes are read becomes a refusal here instead of reaching the caller.
    try
    {
        const CXmlNodeWrapper root(settings.GetRootNode(), TRUE);
        shown.settings = ReadCurrentSettings(root, installation.start.clientMode);
    }
    catch (const _com_error& e)
    {
        shown.report.Refuse(ApplyCannotLoad, installation.settingsPath + ": error: " +
                                                 DescribeLoadFailure(ParserFailure(e.Error())));
    }
    return shown;
}
