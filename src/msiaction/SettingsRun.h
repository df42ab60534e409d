// What the package's deferred action is asked to do, and the properties it
// is asked through: the five values an administrator gives on msiexec's
// command line (or the window's values, put there by the interface), the
// installation folder, and whether the folder held settings before. Pure.
#pragma once

#include "msiaction/ActionData.h"
#include "setup/GivenChoices.h"

#include <string>
#include <utility>
#include <vector>

// The public properties that carry the values, in the order a log shows them.
inline constexpr const wchar_t* kValueProperties[] = {L"NICK", L"IP", L"DOWNLOADFOLDER", L"SHARE",
                                                      L"LANGUAGE"};

// The fields of the deferred action's data beside the values.
inline constexpr wchar_t kFolderField[] = L"INSTALLFOLDER";
inline constexpr wchar_t kRunField[] = L"RUN";
inline constexpr wchar_t kFirstRun[] = L"first"; // no Zorvan.xml was there before
inline constexpr wchar_t kLaterRun[] = L"later";

struct SettingsRun
{
    std::string folder; // the installation folder, UTF-8, as Windows Installer gave it
    bool first = true;  // a first installation: apply, else only the values given change
    GivenChoices given; // an empty property: not given
};

// "" with run filled from the deferred action's fields; else why not, naming
// the property (a SHARE or LANGUAGE that is no word of theirs, a field the
// scheduling action always writes that is missing).
std::string ReadSettingsRun(const ActionFields& fields, SettingsRun& run);

// The properties that give given, each value that is set ("" for one that is
// not), in kValueProperties' order: how the window's saved values travel.
std::vector<std::pair<std::wstring, std::wstring>> PropertiesOf(const GivenChoices& given);
