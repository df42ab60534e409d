#include "ui/HeaderBand.h"

#include "text/Utf8.h"

void CreateHeaderFont(win::CFont& font, int height, int weight)
{
    const LOGFONTW description = HeaderFont(height, weight);
    font.reset(::CreateFontIndirectW(&description));
}

namespace
{
void DrawLine(HDC dc, int x, int y, const std::string& line)
{
    const std::wstring wide = text::Utf8ToWide(line);
    ::TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}
} // namespace

HeaderColours CurrentHeaderColours()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    const bool high = ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                      (contrast.dwFlags & HCF_HIGHCONTRASTON);
    return ChooseHeaderColours(high, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOWTEXT));
}

void PaintHeaderBand(HDC dc, int clientWidth, const HeaderLayout& layout,
                     const HeaderColours& colours, const std::string& title,
                     const std::string& text)
{
    win::CBrush fill(::CreateSolidBrush(colours.back));
    win::GdiObject<HPEN> outline(::CreatePen(PS_SOLID, 0, colours.text));
    ::SetBkColor(dc, colours.back);
    ::SetTextColor(dc, colours.text);
    win::CSelection brush(dc, fill.get());
    win::CSelection pen(dc, outline.get());
    // One pixel wider than the client area, so the outline's right edge does not show.
    ::Rectangle(dc, 0, 0, clientWidth + 1, layout.bandHeight);

    win::CFont bold;
    CreateHeaderFont(bold, layout.titleFontHeight, kHeaderTitleWeight);
    win::CSelection titleFont(dc, bold.get());
    DrawLine(dc, layout.left, layout.titleTop, title);

    win::CFont regular;
    CreateHeaderFont(regular, layout.textFontHeight, kHeaderTextWeight);
    win::CSelection textFont(dc, regular.get());
    DrawLine(dc, layout.left, layout.textTop, text);
}
