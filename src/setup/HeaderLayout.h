// The white header band and its two lines: where they go for the dialog as
// large as the screen's DPI made it, and in what fonts. The window paints by
// this description and tavikcli check measures by it. Pure: no window.
#pragma once

#include <windows.h>

// Both lines are in this face; the first bold.
constexpr wchar_t kHeaderFontFace[] = L"Arial";
constexpr int kHeaderTitleWeight = FW_BOLD;
constexpr int kHeaderTextWeight = FW_NORMAL;

// The header frame's height in pixels at 96 DPI, where the band was designed.
constexpr int kHeaderFrameHeight96 = 60;

// The band as it was designed at 96 DPI, in pixels; every other DPI scales
// these with the frame.
constexpr int kHeaderLeft96 = 10;      // both lines' left edge
constexpr int kHeaderTitleTop96 = 10;  // the bold title's top
constexpr int kHeaderTextTop96 = 30;   // the second line's top
constexpr int kHeaderTitleFont96 = 16; // the title's cell height
constexpr int kHeaderTextFont96 = 14;  // the second line's cell height

struct HeaderLayout
{
    int bandHeight; // the band covers the frame exactly
    int left;       // both lines start here
    int titleTop;
    int textTop;
    int titleFontHeight; // bold, a cell height
    int textFontHeight;
};

// frameHeight: the header frame control's height in pixels. At 96 DPI (60)
// this is the band as it always was; elsewhere every measure scales with it.
HeaderLayout LayoutHeaderBand(int frameHeight);

// The height to lay the band out for: the frame control's own, which follows
// the dialog font the system scales with the DPI, but never less than the
// designed band at the window's dpi, so that the band follows a DPI change
// even where the system leaves the controls as they were.
int HeaderFrameHeight(int frameHeight, int dpi);

// The font of a line of the band, height a cell height in pixels, as the
// system's font mapper takes it.
LOGFONTW HeaderFont(int height, int weight);
