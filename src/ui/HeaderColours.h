// The colours of the header band. Pure: no window.
#pragma once

#include <cstdint>

// A colour as the platform writes it: 0x00bbggrr.
using Colour = std::uint32_t;

struct HeaderColours
{
    Colour back; // the band
    Colour text; // both lines and the band's outline
};

// The band's own white with black; under a high-contrast theme the colours the
// user chose for windows and their text.
constexpr HeaderColours ChooseHeaderColours(bool highContrast, Colour window, Colour windowText)
{
    return highContrast ? HeaderColours{window, windowText} : HeaderColours{0xFFFFFF, 0x000000};
}
