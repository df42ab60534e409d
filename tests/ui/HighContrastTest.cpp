#include "SetupRunFixture.h"

#include "resource.h"
#include "ui/HeaderBand.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Colours no theme ships, so that a pixel in them was painted from them.
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0);

long Count(const driver::Pixels& pixels, COLORREF colour)
{
    return static_cast<long>(std::count(pixels.colours.begin(), pixels.colours.end(), colour));
}

// Sets system colours for one test and puts the previous ones back. The whole
// desktop changes: every window is told, as the control panel tells them.
class CSystemColours
{
public:
    CSystemColours(std::vector<int> elements, std::vector<COLORREF> colours)
        : m_elements(std::move(elements))
    {
        for (int element : m_elements)
            m_previous.push_back(::GetSysColor(element));
        m_set = ::SetSysColors(static_cast<int>(m_elements.size()), m_elements.data(),
                               colours.data()) != FALSE;
    }
    ~CSystemColours()
    {
        if (m_set)
            ::SetSysColors(static_cast<int>(m_elements.size()), m_elements.data(),
                           m_previous.data());
    }
    CSystemColours(const CSystemColours&) = delete;
    CSystemColours& operator=(const CSystemColours&) = delete;

    bool Set() const { return m_set; }

private:
    std::vector<int> m_elements;
    std::vector<COLORREF> m_previous;
    bool m_set = false;
};

// Switches a high-contrast theme on for one test and restores the previous
// state. Not every system lets a program switch it.
class CHighContrast
{
public:
    CHighContrast()
    {
        m_previous.cbSize = sizeof m_previous;
        if (!::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof m_previous, &m_previous, 0))
            return;
        if (m_previous.dwFlags & HCF_HIGHCONTRASTON)
        {
            m_on = true; // already on: nothing to restore
            return;
        }
        HIGHCONTRASTW on = m_previous;
        on.dwFlags |= HCF_HIGHCONTRASTON;
        m_switched =
            ::SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, SPIF_SENDCHANGE) != FALSE;
        m_on = m_switched;
    }
    ~CHighContrast()
    {
        if (m_switched)
            ::SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof m_previous, &m_previous,
                                    SPIF_SENDCHANGE);
    }
    CHighContrast(const CHighContrast&) = delete;
    CHighContrast& operator=(const CHighContrast&) = delete;

    bool On() const { return m_on; }

private:
    HIGHCONTRASTW m_previous{};
    bool m_switched = false;
    bool m_on = false;
};

// The painting alone, into memory: fill, outline and both lines take the
// colours given, and nothing outside the band is touched.
TEST(HeaderBand, PaintsInTheColoursItIsGiven)
{
    constexpr int kWidth = 400, kHeight = 80;
    constexpr COLORREF kUntouched = RGB(1, 2, 3);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    win::GdiObject<HBITMAP> bitmap(
        ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bitmap);
    HGDIOBJ old = ::SelectObject(dc, bitmap.get());
    win::CBrush untouched(::CreateSolidBrush(kUntouched));
    const RECT all{0, 0, kWidth, kHeight};
    ::FillRect(dc, &all, untouched.get());

    const HeaderLayout layout = LayoutHeaderBand(kHeaderFrameHeight96);
    PaintHeaderBand(dc, kWidth, layout, HeaderColours{kNavy, kYellow}, "Zorvan", "Settings");
    ::GdiFlush();
    driver::Pixels band{kWidth, layout.bandHeight, {}};
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        const COLORREF colour = RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue);
        if (i < kWidth * layout.bandHeight)
            band.colours.push_back(colour);
        else
            EXPECT_EQ(colour, kUntouched) << "below the band at " << i % kWidth;
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);

    EXPECT_EQ(band.At(5, 20), kNavy) << "the fill";
    EXPECT_EQ(band.At(200, 0), kYellow) << "the outline";
    EXPECT_EQ(band.At(0, 20), kYellow) << "the outline";
    EXPECT_EQ(band.At(200, layout.bandHeight - 1), kYellow) << "the outline";
    EXPECT_GT(Count(band, kYellow), 2 * kWidth + 100) << "the lines' letters";
    EXPECT_EQ(Count(band, kWhite) + Count(band, kBlack), 0);
}

class HighContrast : public SetupRun
{
protected:
    void SetUp() override { WriteFile("Zorvan.xml", kZorvanXml); }

    // The band inside its outline and the frame over it, left of the picture.
    driver::Pixels Band() const
    {
        const RECT frame = driver::ClientRectOf(m_dlg, ::GetDlgItem(m_dlg, IDC_HEADER_FRAME));
        const RECT picture = driver::ClientRectOf(m_dlg, ::GetDlgItem(m_dlg, IDC_PACKAGE_PICTURE));
        return driver::Capture(m_dlg, RECT{2, 2, picture.left, frame.bottom - 2});
    }
    COLORREF InsideOf(int id) const
    {
        const RECT rc = driver::ClientRectOf(m_dlg, ::GetDlgItem(m_dlg, id));
        return driver::Capture(m_dlg, RECT{rc.right - 4, rc.top + 3, rc.right - 3, rc.top + 4})
            .At(0, 0);
    }
};

// Without a high-contrast theme the band keeps its white and black, whatever
// colours the user gave windows. (Set before the start: a running program
// under Wine does not see colours that another process sets.)
TEST_F(HighContrast, OffTheBandStaysWhiteWithBlackText)
{
    CSystemColours colours({COLOR_WINDOW, COLOR_WINDOWTEXT}, {kNavy, kYellow});
    ASSERT_TRUE(colours.Set());
    Start();
    ASSERT_TRUE(m_dlg);
    ASSERT_EQ(InsideOf(IDC_NICK), kNavy) << "the window does not see the user's colours";

    const driver::Pixels band = Band();
    ASSERT_GT(band.width, 0);
    EXPECT_EQ(band.At(3, band.height / 2), kWhite);
    EXPECT_GT(Count(band, kBlack), 100) << "the lines' letters";
    EXPECT_EQ(Count(band, kNavy) + Count(band, kYellow), 0);
}

// With one, the band, its lines and its outline take the user's window and
// text colours as soon as the theme is switched on.
TEST_F(HighContrast, OnTheBandTakesTheUsersColours)
{
    Start();
    ASSERT_TRUE(m_dlg);
    CHighContrast theme;
    if (!theme.On())
        GTEST_SKIP() << "this system does not let a program switch a high-contrast theme on "
                        "(Wine 8 neither reports nor sets one)";
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    const driver::Pixels band = Band();
    EXPECT_EQ(band.At(3, band.height / 2), window);
    EXPECT_GT(Count(band, text), 100) << "the lines' letters";
    if (window != kWhite && text != kWhite)
    {
        EXPECT_EQ(Count(band, kWhite), 0);
    }
}

} // namespace
