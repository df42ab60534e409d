#include "ui/HeaderBand.h"

#include "text/Utf8.h"

void CreateHeaderFont(win::CFont& font, int height, int weight)
{
    font.reset(::CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, kHeaderFontFace));
}

namespace
{
void DrawLine(HDC dc, int x, int y, const std::string& line)
{
    const std::wstring wide = text::Utf8ToWide(line);
    ::TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}
} // namespace

void PaintHeaderBand(HDC dc, int clientWidth, const HeaderLayout& layout, const std::string& title,
                     const std::string& text)
{
    win::CBrush white(::CreateSolidBrush(RGB(255, 255, 255)));
    ::SetBkColor(dc, RGB(255, 255, 255));
    win::CSelection brush(dc, white.get());
    // One pixel wider than the client area, so the outline's right edge does not show.
    ::Rectangle(dc, 0, 0, clientWidth + 1, layout.bandHeight);

    win::CFont bold;
    CreateHeaderFont(bold, layout.titleFontHeight, FW_BOLD);
    win::CSelection titleFont(dc, bold.get());
    DrawLine(dc, layout.left, layout.titleTop, title);

    win::CFont regular;
    CreateHeaderFont(regular, layout.textFontHeight, FW_NORMAL);
    win::CSelection textFont(dc, regular.get());
    DrawLine(dc, layout.left, layout.textTop, text);
}
