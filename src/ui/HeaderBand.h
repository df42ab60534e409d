// The band across the top of the setup window with its two lines: white, or
// in the user's colours under a high-contrast theme.
#pragma once

#include "ui/HeaderColours.h"
#include "setup/HeaderLayout.h"
#include "win/Gdi.h"

#include <string>

// Fills font with an Arial of that cell height and weight; on failure font
// stays empty.
void CreateHeaderFont(win::CFont& font, int height, int weight);

// The band's colours as the system asks for them now.
HeaderColours CurrentHeaderColours();

// Paints the band over the client width and the two lines into dc.
void PaintHeaderBand(HDC dc, int clientWidth, const HeaderLayout& layout,
                     const HeaderColours& colours, const std::string& title,
                     const std::string& text);
