// The one start-up of both programs: what they find in an installation
// folder before the window shows anything or apply writes anything.
#pragma once

#include "setup/ClientSettings.h"
#include "setup/StartValues.h"
#include "xml/XmlDocumentWrapper.h"

#include <string>
#include <vector>

struct Installation
{
    std::string folder;       // the installation folder, as given
    std::string settingsPath; // folder\Zorvan.xml
    std::string setupPath;    // folder\tavik.xml
    // Why Zorvan.xml did not load; XmlLoadFailure::None when it did.
    XmlLoadError settingsError;
    // Why tavik.xml was not read whole; XmlLoadFailure::None when it was.
    XmlLoadError setupError;
    std::vector<std::string> addresses; // the machine's own, in the order found
    StartValues start;                  // for the window and for apply alike

    bool SettingsLoaded() const { return settingsError.failure == XmlLoadFailure::None; }
    bool Configured() const { return setupError.failure == XmlLoadFailure::None; }
    // No tavik.xml at all, which a package may well leave out; not one that
    // is there and was refused.
    bool SetupMissing() const
    {
        return setupError.failure == XmlLoadFailure::CannotRead &&
               (setupError.systemError == ERROR_FILE_NOT_FOUND ||
                setupError.systemError == ERROR_PATH_NOT_FOUND);
    }
};

// What a start does with the files a save killed part-way left behind.
enum class LeftoverSaves
{
    Recover, // put the old settings back where a kill left none, remove the rest
    Leave,   // a dry run: nothing in the folder is touched
};

// folder: the installation folder, without a final backslash (a drive's root
// keeps its own). Lists the machine's addresses, recovers from interrupted
// saves as told, loads Zorvan.xml into settings and tavik.xml into setup, and
// makes the start values. Shows and writes nothing else, raises nothing.
Installation OpenInstallation(const std::string& folder, CXmlDocumentWrapper& settings,
                              CXmlDocumentWrapper& setup,
                              LeftoverSaves leftovers = LeftoverSaves::Recover);

// What the commit writes: the installation's folder and the package's modes
// with what the user chose. The one way both programs make it.
ClientSettingsValues CommitValues(const Installation& installation, const SetupChoices& choices);
