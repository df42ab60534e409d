// tavik.xml, the package's setup file, described once: each element's
// section, kind, what it fills and what the commit makes of it. The reader
// (SetupConfig), tavikcli check and the window's text table all work from
// this table, so that a new element or a new window text is one row of it.
// Pure: no window.
#pragma once

#include "setup/WindowTexts.h"

#include <string>
#include <vector>

struct SetupConfig;

// The file itself, in the installation folder.
inline constexpr char kSetupFileName[] = "tavik.xml";

// The root's children the reader looks into; the root's own name is not
// looked at.
inline constexpr char kInterfaceSection[] = "Interface";
inline constexpr char kPreSettingsSection[] = "PreSettings";
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr const char* kSetupSections[] = {kInterfaceSection, kPreSettingsSection,
                                                 kSettingsSection};

// The element whose value says where Zorvan.xml takes the address.
inline constexpr char kClientModeElement[] = "ClientMode";

enum class SetupValueKind
{
    WindowText, // shown by the window: place, control and built-in say where
    Message,    // a message's text; an empty one keeps the built-in
    Folder,     // a folder path, taken verbatim
    Flag,       // a check box's first state (CommitRules.h: FlagIsOn)
    Mode,       // a text the commit interprets
};

struct SetupFileElement
{
    const char* section; // one of kSetupSections
    const char* element; // spelled as installers ship it, case included
    SetupValueKind kind;
    const char* what; // what it is, as a package builder is told
    // Where the reader puts the element's text; window texts go to the
    // texts, row by row of WindowTexts().
    void (*fill)(SetupConfig& config, std::string text) = nullptr;
    // What the commit makes of value, as tavikcli check notes it; null, or
    // "", when there is nothing to say.
    std::string (*meaning)(const SetupFileElement& row, const std::string& value) = nullptr;
    // A window text's place, its control (0 for the window and the band)
    // and the text shown without a tavik.xml that loads.
    TextPlace place = TextPlace::None;
    int control = 0;
    const char* builtIn = nullptr;
};

// Every element tavik.xml may hold, section by section.
const std::vector<SetupFileElement>& SetupFileElements();
