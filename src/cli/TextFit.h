// Whether a text fits its control in the setup window at 96 DPI: the
// control's room from dialog template 102 (linked into this program), the
// text measured with GDI in the template's font. No window is made.
#pragma once

#include "setup/WindowTexts.h"

#include <string>

namespace cli
{

// How many pixels of controlId's width a text may use; 0 when the template
// or the control is not there. A check box keeps room for its box, a button
// for its edges.
int TextRoom(int controlId);

// The text's width in pixels in the template's font at 96 DPI.
int TextWidth(const std::string& utf8);

// The header band's lines at 96 DPI: the room before the package picture,
// and a line's width in the header's font. line: HeaderTitle or HeaderText.
int HeaderRoom();
int HeaderTextWidth(const std::string& utf8, TextPlace line);

} // namespace cli
