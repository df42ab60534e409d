// What a screen reader hears for a control whose label stands where the
// platform does not look for it: the control's standard accessible object,
// with its own name and description read from the windows that show them.
#pragma once

#include <windows.h>
#include <oleacc.h>
#include <wrl/client.h>

namespace win
{

// Windows whose current texts name and describe a control; null leaves that
// part to the standard object. The texts are read each time a client asks, so
// they follow any relabelling; a label's mnemonic marks are not read out.
struct AccessibleTexts
{
    HWND nameFrom = nullptr;
    HWND descriptionFrom = nullptr;
};

// A new object that answers the control's own name and description from texts
// and passes every other question, and every question about a child, to
// standard. It keeps no pointer into the dialog: a client may hold it longer
// than the window lives.
Microsoft::WRL::ComPtr<IAccessible>
MakeNamedAccessible(Microsoft::WRL::ComPtr<IAccessible> standard, const AccessibleTexts& texts);

} // namespace win
