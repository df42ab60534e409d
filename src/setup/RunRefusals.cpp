#include "setup/RunRefusals.h"

#include "folder/PathChecks.h"
#include "setup/ApplySetup.h"
#include "setup/LoadFailureText.h"

bool RefuseUnusableInstallation(const Installation& installation, RunReport& report)
{
    if (!installation.SettingsLoaded())
    {
        report.Refuse(ApplyCannotLoad, std::string(kCannotOpenSettings) + "\n" +
                                           installation.settingsPath + ": " +
                                           DescribeLoadFailure(installation.settingsError));
        return true;
    }
    if (installation.Configured() || installation.SetupMissing())
        return false;
    const XmlLoadError& error = installation.setupError;
    std::string where = installation.setupPath + ":";
    if (error.line > 0)
        where += std::to_string(error.line) + ":" + std::to_string(error.column) + ":";
    report.Refuse(ApplyCannotLoad,
                  "tavik.xml, the package's setup file, cannot be used; nothing written\n" + where +
                      " " + DescribeLoadFailure(error));
    return true;
}

bool RefuseUnusableFolder(const std::optional<std::string>& downloadDir, ValueRoute route,
                          RunReport& report)
{
    if (!downloadDir || IsFolderPathText(*downloadDir))
        return false;
    report.Refuse(ApplyRefused,
                  NameIn(kFolderValue, route) + " '" + *downloadDir +
                      "' is not a folder Windows can have: give a drive-absolute path of valid "
                      "folder names, such as D:\\Downloads\\ (no control characters, none of "
                      "\"*/:<>?|, at most 259 characters)");
    return true;
}

bool RefuseNoAddress(const Installation& installation, ValueRoute route, RunReport& report)
{
    if (!installation.addresses.empty())
        return false;
    const std::string taken = route == ValueRoute::Msi
                                  ? "an " + NameIn(kAddressValue, route) + " left out"
                                  : GivingIn(kAddressValue, route, kAutoAddress);
    report.Refuse(ApplyRefused, "no address of this machine was found for " + taken +
                                    ": give one with " +
                                    GivingIn(kAddressValue, route, "ADDRESS") + " (or " +
                                    GivingIn(kAddressValue, route, kNoAddress) + " for none)");
    return true;
}

bool RefuseUnusableRun(const Installation& installation, const GivenChoices& given,
                       bool addressTaken, ValueRoute route, RunReport& report)
{
    return RefuseUnusableInstallation(installation, report) ||
           RefuseUnusableFolder(given.downloadDir, route, report) ||
           (addressTaken && RefuseNoAddress(installation, route, report));
}
