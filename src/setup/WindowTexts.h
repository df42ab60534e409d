// The window's texts that a package's tavik.xml words: the WindowText rows of
// its description (SetupFile.h), with where each is shown and what the
// window says without a tavik.xml. The start-up reads them in this order, the
// form shows them, tavikcli check measures them. Pure: no window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class TextPlace
{
    None,          // not a window text
    WindowCaption, // the window's own caption
    HeaderTitle,   // the header band's bold first line, which the form paints
    HeaderText,    // the band's second line
    Caption,       // a button's or check box's own caption, set on the control
    Label,         // a label's text, which the form's data exchange shows
};

struct WindowText
{
    const char* element; // in the Interface section, spelled as installers ship it
    TextPlace place;
    int control;         // the control that shows it; 0 for the window and the band
    const char* builtIn; // shown when there is no tavik.xml that loads
    const char* what;    // what it is, as a package builder is told
};

// One value per row of WindowTexts(), in its order.
using WindowTextValues = std::vector<std::string>;

const std::vector<WindowText>& WindowTexts();

// Empty texts, one a row.
WindowTextValues EmptyWindowTexts();

// The built-in texts, row by row.
WindowTextValues BuiltInWindowTexts();
