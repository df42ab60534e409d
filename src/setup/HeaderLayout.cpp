#include "setup/HeaderLayout.h"

namespace
{
int Scale(int value, int frameHeight)
{
    return (value * frameHeight + kHeaderFrameHeight96 / 2) / kHeaderFrameHeight96;
}
} // namespace

HeaderLayout LayoutHeaderBand(int frameHeight)
{
    if (frameHeight <= 0)
        frameHeight = kHeaderFrameHeight96;
    return {frameHeight,
            Scale(kHeaderLeft96, frameHeight),
            Scale(kHeaderTitleTop96, frameHeight),
            Scale(kHeaderTextTop96, frameHeight),
            Scale(kHeaderTitleFont96, frameHeight),
            Scale(kHeaderTextFont96, frameHeight)};
}

int HeaderFrameHeight(int frameHeight, int dpi)
{
    const int designed = (kHeaderFrameHeight96 * dpi + 48) / 96;
    return frameHeight > designed ? frameHeight : designed;
}

LOGFONTW HeaderFont(int height, int weight)
{
    LOGFONTW font{};
    font.lfHeight = height; // positive: the cell height
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    lstrcpynW(font.lfFaceName, kHeaderFontFace, LF_FACESIZE);
    return font;
}
