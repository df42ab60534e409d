#include "setup/Installation.h"

#include "file/SaveFiles.h"
#include "setup/LocalAddresses.h"
#include "setup/SettingsNames.h"
#include "setup/SetupFile.h"
#include "text/Utf8.h"

Installation OpenInstallation(const std::string& folder, CXmlDocumentWrapper& settings,
                              CXmlDocumentWrapper& setup, LeftoverSaves leftovers)
{
    Installation found;
    found.folder = folder;
    // Plain concatenation: a drive's root gives two backslashes, which the
    // system reads as one.
    found.settingsPath = folder + "\\" + kSettingsFileName;
    found.setupPath = folder + "\\" + kSetupFileName;
    found.addresses = ListLocalAddresses();
    found.start = MakeStartValues(nullptr, found.addresses);

    // A save killed part-way (power cut, task manager) leaves its temporary
    // file, and at worst the old settings under their backup's name.
    if (leftovers == LeftoverSaves::Recover)
        file::RecoverFromInterruptedSaves(text::Utf8ToWide(found.settingsPath));
    if (!settings.TryLoad(found.settingsPath, &found.settingsError))
        return found;

    // The configuration is read whole before any of it is used, so that a
    // file that fails half-way leaves the built-in texts, not a mixture.
    SetupConfig config;
    const bool configured = LoadSetupConfig(setup, found.setupPath, config, &found.setupError);
    if (configured)
        found.start = MakeStartValues(&config, found.addresses);
    return found;
}

ClientSettingsValues CommitValues(const Installation& installation, const SetupChoices& choices)
{
    return {choices, installation.start.description, installation.start.clientMode,
            installation.folder};
}
