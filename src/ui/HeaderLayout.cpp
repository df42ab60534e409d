#include "ui/HeaderLayout.h"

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
            Scale(10, frameHeight),
            Scale(10, frameHeight),
            Scale(30, frameHeight),
            Scale(16, frameHeight),
            Scale(14, frameHeight)};
}

int HeaderFrameHeight(int frameHeight, int dpi)
{
    const int designed = (kHeaderFrameHeight96 * dpi + 48) / 96;
    return frameHeight > designed ? frameHeight : designed;
}
