// What the package's deferred action is asked to do, and the properties it
// is asked through: the five values an administrator gives on msiexec's
// command line (or the window's values, put there by the interface), the
// installation folder, what the planning knew of earlier installations, and
// the package's own Zorvan.xml by its digest. Pure.
#pragma once

#include "msiaction/ActionData.h"
#include "setup/GivenChoices.h"
#include "setup/UserValues.h"

#include <string>
#include <utility>
#include <vector>

// The fields of the deferred action's data beside the values.
inline constexpr wchar_t kFolderField[] = L"INSTALLFOLDER";
// "1" when the planning saw an earlier installation: the product installed,
// an upgrade, the remembered folder, or a Zorvan.xml in the folder.
inline constexpr wchar_t kEarlierField[] = L"EARLIER";
// "1" when Windows Installer set AdminUser (with its real detection).
inline constexpr wchar_t kAdministratorField[] = L"ADMINUSER";
// The SHA-256 of the package's own Zorvan.xml, as hexadecimal digits.
inline constexpr wchar_t kShippedField[] = L"SHIPPED";

struct SettingsRun
{
    std::string folder;         // the installation folder, UTF-8, as Windows Installer gave it
    bool earlier = false;       // the planning saw an earlier installation
    bool administrator = false; // the one who runs it is a real administrator
    std::wstring shipped;       // the package's Zorvan.xml's digest
    GivenChoices given;         // an empty property: not given
};

// What the settings step does with the Zorvan.xml it finds once the files
// are in place.
enum class SettingsStep
{
    Apply,          // a first installation: the window's commit, presets for what is not given
    LeaveShipped,   // a first installation without any value: the package's copy stays
    Set,            // a later run: only the values given change
    Keep,           // a later run without values: nothing changes
    RefuseToChange, // a later run with values, by someone who is not an administrator
};

// The step for run, given whether the Zorvan.xml in the folder is, byte for
// byte, the package's own. A first installation is one that the planning
// saw none before and whose Zorvan.xml holds nothing but the package's:
// anything else holds someone's settings, which only an administrator's
// values may change, each alone. A first installation given no value at all
// (Group Policy passes none) keeps the package's copy, to be set up by a
// transform's values or later: the package's placeholder nick would be
// refused on every machine, at every start-up.
SettingsStep SettingsStepOf(const SettingsRun& run, bool settingsAreShipped);

// "" with run filled from the deferred action's fields; else why not, naming
// the property (a SHARE or LANGUAGE that is no word of theirs, a field the
// scheduling action always writes that is missing).
std::string ReadSettingsRun(const ActionFields& fields, SettingsRun& run);

// The nick that stands for the machine's own name: the one value the
// package fills in, so that one command line or transform gives each
// machine its name.
inline constexpr wchar_t kComputerNameNick[] = L"[ComputerName]";

// The fields of run as the scheduling action writes them, values as given
// (only those given): the inverse of ReadSettingsRun for what it reads.
std::vector<std::pair<std::wstring, std::wstring>>
FieldsOf(const std::wstring& folder, bool earlier, bool administrator, const std::wstring& shipped,
         const std::vector<std::pair<std::wstring, std::wstring>>& values);

// The properties that give given, each value that is set ("" for one that is
// not), in kUserValues' order: how the window's saved values travel.
std::vector<std::pair<std::wstring, std::wstring>> PropertiesOf(const GivenChoices& given);
