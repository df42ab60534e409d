#include "SetupRunFixture.h"

#include "resource.h"

#include <algorithm>

namespace
{

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Black pixels (the lines' letters) in rows [top, bottom) of the band.
long LettersInRows(const driver::Pixels& band, int top, int bottom)
{
    long count = 0;
    for (int y = top; y < std::min(bottom, band.height); ++y)
    {
        for (int x = 0; x < band.width; ++x)
            count += band.At(x, y) == kBlack;
    }
    return count;
}

// Run only by the ui_dpi144 entry, in a Wine prefix of its own set to 144
// DPI: the window started there lays its band out for 144 DPI from the start.
// The numbers are the 144 DPI row of the header layout's own table: an
// 88-pixel frame, the title's cell from row 15, the second line's from 44,
// 21 pixels high.
using StartedAt144Dpi = SetupRun;

TEST_F(StartedAt144Dpi, HeaderBandIsLaidOutForItFromTheStart)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    ASSERT_EQ(dpi, 144) << "the ui_dpi144 entry sets its prefix to 144 DPI before this runs";

    WriteFile("Zorvan.xml", kZorvanXml);
    WriteFile("tavik.xml", ReadSourceFile("examples/en/tavik.xml"));
    Start();
    ASSERT_TRUE(m_dlg);
    const HWND dlg = m_dlg;

    const RECT frame = driver::ClientRectOf(dlg, ::GetDlgItem(dlg, IDC_HEADER_FRAME));
    EXPECT_EQ(frame.bottom - frame.top, 88) << "the dialog was not laid out at 144 DPI";
    const RECT picture = driver::ClientRectOf(dlg, ::GetDlgItem(dlg, IDC_PACKAGE_PICTURE));
    ASSERT_GT(picture.left, 100);
    const driver::Pixels band = driver::Capture(dlg, RECT{2, 0, picture.left, 86});
    ASSERT_EQ(band.height, 86);

    EXPECT_EQ(band.At(3, 40), kWhite) << "the band's fill";
    EXPECT_EQ(LettersInRows(band, 2, 15), 0) << "letters above the 144 DPI title";
    EXPECT_GT(LettersInRows(band, 15, 38), 100) << "the title at 144 DPI";
    EXPECT_GT(LettersInRows(band, 46, 65), 50) << "the second line at 144 DPI";
    EXPECT_EQ(LettersInRows(band, 66, 86), 0) << "letters below the second line";
}

// The window told of a move to a 144 DPI screen, as the system tells it: it
// takes the rectangle it is given and lays the band out anew for 144 DPI,
// with the same numbers as above. Wine leaves the controls where they were,
// so the frame stays 60 pixels high and the controls below the band cover its
// lower part: only the rows above them are compared.
using SetupWindow = SetupRun;

TEST_F(SetupWindow, DpiChangeLaysTheHeaderBandOutAnew)
{
    HDC screen = ::GetDC(nullptr);
    const int dpiBefore = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    if (dpiBefore != 96)
        GTEST_SKIP() << "measured from 96 DPI only (the test session starts at 96)";
    WriteFile("Zorvan.xml", kZorvanXml);
    WriteFile("tavik.xml", ReadSourceFile("examples/en/tavik.xml"));
    Start();
    ASSERT_TRUE(m_dlg);
    constexpr UINT kDpi = 144;

    RECT before{};
    ::GetWindowRect(m_dlg, &before);
    // At the top left, so that the larger window stays on the screen.
    const RECT suggested{0, 0, MulDiv(before.right - before.left, kDpi, 96),
                         MulDiv(before.bottom - before.top, kDpi, 96)};
    // The rectangle lives in the program's memory, as the system's does.
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, m_app->Id());
    ASSERT_TRUE(process);
    void* remote = ::VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                    PAGE_READWRITE);
    ASSERT_TRUE(remote);
    ASSERT_TRUE(::WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr));
    DWORD_PTR answer = 0;
    const LRESULT sent =
        ::SendMessageTimeoutW(m_dlg, WM_DPICHANGED, MAKEWPARAM(kDpi, kDpi),
                              reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                              driver::kTimeoutMs, &answer);
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    ::CloseHandle(process);
    ASSERT_NE(sent, 0) << "the window did not take the message";
    RECT after{};
    ::GetWindowRect(m_dlg, &after);
    EXPECT_TRUE(::EqualRect(&after, &suggested));

    int bottom = 86;
    for (HWND child = ::GetWindow(m_dlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        const int id = ::GetDlgCtrlID(child);
        if (id != IDC_HEADER_FRAME && id != IDC_PACKAGE_PICTURE)
            bottom = std::min(bottom, static_cast<int>(driver::ClientRectOf(m_dlg, child).top));
    }
    ASSERT_GT(bottom, 50) << "no room to see the second line in";
    const RECT picture = driver::ClientRectOf(m_dlg, ::GetDlgItem(m_dlg, IDC_PACKAGE_PICTURE));
    const driver::Pixels band = driver::Capture(m_dlg, RECT{2, 0, picture.left, bottom});
    EXPECT_EQ(LettersInRows(band, 2, 15), 0) << "letters above the 144 DPI title";
    EXPECT_GT(LettersInRows(band, 15, 38), 100) << "the title at 144 DPI";
    EXPECT_GT(LettersInRows(band, 46, bottom), 20) << "the second line at 144 DPI";
}

} // namespace
