#include "SetupRunFixture.h"

#include "resource.h"
#include "ui/HeaderBand.h"
#include "text/Utf8.h"

#include <algorithm>
#include <vector>

namespace
{

using SetupWindow = SetupRun;

std::vector<int> ChildIds(HWND dialog, bool tabStopsOnly)
{
    std::vector<int> ids;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (tabStopsOnly && !(::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP))
            continue;
        ids.push_back(static_cast<short>(::GetDlgCtrlID(child)));
    }
    return ids;
}

TEST_F(SetupWindow, LayoutAsTheTemplateGivesIt)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    EXPECT_EQ(ChildIds(m_dlg, false),
              (std::vector<int>{1, 1000, 1002, 1007, 1008, 1009, 1021, 1011, 1012, 1013, 1014, -1,
                                -1, -1, 1015, 1017, 1022, 1024}));
    EXPECT_EQ(ChildIds(m_dlg, true), (std::vector<int>{1, 1000, 1002, 1012, 1014, 1015, 1024}));
    EXPECT_EQ(LOWORD(::SendMessageW(m_dlg, DM_GETDEFID, 0, 0)), IDOK);

    const LONG style = ::GetWindowLongW(m_dlg, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(::GetWindowLongW(m_dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_dlg, IDC_CREDIT)));
    EXPECT_EQ(::GetWindowLongW(::GetDlgItem(m_dlg, IDC_IP), GWL_STYLE) & (CBS_SORT | 3),
              static_cast<LONG>(CBS_DROPDOWN));
    EXPECT_TRUE(::GetWindowLongW(::GetDlgItem(m_dlg, IDC_CREDIT), GWL_STYLE) & SS_NOTIFY);
    // The revision mark is the number in the file VERSION.
    std::string version = ReadSourceFile("VERSION");
    version.erase(version.find_last_not_of(" \r\n") + 1);
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(driver::ItemText(m_dlg, IDC_CREDIT),
              text::Utf8ToWide("by Tavik Team, v" + version + ", tavik.example.org"));

    // Unowned and without a position of its own: centred on the screen.
    RECT window{}, screen{};
    ::GetWindowRect(m_dlg, &window);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    EXPECT_NEAR((window.left + window.right) / 2, (screen.left + screen.right) / 2, 2);
    EXPECT_NEAR((window.top + window.bottom) / 2, (screen.top + screen.bottom) / 2, 2);
}

TEST_F(SetupWindow, CreditLineTakesTheMouseOnlyStrictlyInside)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    HWND credit = ::GetDlgItem(m_dlg, IDC_CREDIT);
    const RECT rc = driver::ClientRectOf(m_dlg, credit);
    const LONG midX = (rc.left + rc.right) / 2, midY = (rc.top + rc.bottom) / 2;
    struct Move
    {
        POINT at;
        bool enabled;
    };
    const Move moves[] = {
        {{rc.left + 1, midY}, true},   {{rc.left, midY}, false},     {{midX, rc.top + 1}, true},
        {{midX, rc.top}, false},       {{rc.right - 1, midY}, true}, {{rc.right, midY}, false},
        {{midX, rc.bottom - 1}, true}, {{midX, rc.bottom}, false},   {{5, 5}, false},
    };
    for (const Move& move : moves)
    {
        driver::MoveMouse(m_dlg, move.at);
        EXPECT_EQ(::IsWindowEnabled(credit) != FALSE, move.enabled)
            << "at " << move.at.x << "," << move.at.y;
    }
}

// A window's DPI awareness, where the platform tells it (Windows 10 from
// version 1607); the functions are looked up so that the tests start anywhere.
// Per monitor: Windows 10 from version 1703 takes the manifest's
// PerMonitorV2, Wine its per-monitor awareness of the first version.
TEST_F(SetupWindow, IsPerMonitorDpiAware)
{
    using DpiContext = HANDLE;
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const auto contextOf = reinterpret_cast<DpiContext(WINAPI*)(HWND)>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<int(WINAPI*)(DpiContext)>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (!contextOf || !awarenessOf)
        GTEST_SKIP() << "this platform does not tell a window's DPI awareness";
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    constexpr int kPerMonitorAware = 2;
    EXPECT_EQ(awarenessOf(contextOf(m_dlg)), kPerMonitorAware);
}

// What the window below paints.
struct BandPainting
{
    int width;
    HeaderLayout layout;
};
BandPainting g_band;

LRESULT CALLBACK BandWindowProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_PAINT)
        return ::DefWindowProcW(hWnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hWnd, &ps);
    PaintHeaderBand(dc, g_band.width, g_band.layout, ChooseHeaderColours(false, 0, 0),
                    "Zorvan client settings",
                    "Enter your nick and check the address and the download folder");
    ::EndPaint(hWnd, &ps);
    return 0;
}

// The header band of examples/en as a window of this process paints it for
// layout, read back from the screen as the setup window's is.
driver::Pixels PaintedBand(int clientWidth, const HeaderLayout& layout, const RECT& band)
{
    g_band = {clientWidth, layout};
    WNDCLASSW wc{};
    wc.lpszClassName = L"tavik test band";
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpfnWndProc = &BandWindowProc;
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"",
                                    WS_POPUP | WS_VISIBLE, 0, 0, clientWidth, band.bottom, nullptr,
                                    nullptr, wc.hInstance, nullptr);
    const driver::Pixels pixels = driver::Capture(window, band);
    ::DestroyWindow(window);
    return pixels;
}

TEST_F(SetupWindow, DpiChangeLaysTheHeaderBandOutAnew)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    WriteFile("tavik.xml", ReadSourceFile("examples/en/tavik.xml"));
    Start();
    ASSERT_TRUE(m_dlg);
    HDC screen = ::GetDC(nullptr);
    const int dpiBefore = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    const UINT dpi = dpiBefore >= 144 ? 192 : 144;

    RECT before{};
    ::GetWindowRect(m_dlg, &before);
    // At the top left, so that the larger window stays on the screen.
    const RECT suggested{0, 0, MulDiv(before.right - before.left, dpi, dpiBefore),
                         MulDiv(before.bottom - before.top, dpi, dpiBefore)};
    // The rectangle lives in the program's memory, as the system's does.
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, m_app->Id());
    ASSERT_TRUE(process);
    void* remote = ::VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                    PAGE_READWRITE);
    ASSERT_TRUE(remote);
    ASSERT_TRUE(::WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr));
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(m_dlg, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                          reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, driver::kTimeoutMs,
                          &answer);
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    ::CloseHandle(process);
    RECT after{};
    ::GetWindowRect(m_dlg, &after);
    EXPECT_TRUE(::EqualRect(&after, &suggested));

    RECT client{};
    ::GetClientRect(m_dlg, &client);
    const RECT frame = driver::ClientRectOf(m_dlg, ::GetDlgItem(m_dlg, IDC_HEADER_FRAME));
    const HeaderLayout layout =
        LayoutHeaderBand(HeaderFrameHeight(frame.bottom - frame.top, static_cast<int>(dpi)));
    EXPECT_GT(layout.titleFontHeight, LayoutHeaderBand(frame.bottom - frame.top).titleFontHeight);
    // The band, but not what the picture covers at its right end, nor the
    // controls below it, which the system rescales on Windows and Wine leaves
    // where they were.
    // Nor the edges of the band's outline, which the header frame covers.
    RECT band{1, 1, driver::ClientRectOf(m_dlg, ::GetDlgItem(m_dlg, IDC_PACKAGE_PICTURE)).left,
              layout.bandHeight};
    for (HWND child = ::GetWindow(m_dlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        const int id = ::GetDlgCtrlID(child);
        if (id != IDC_HEADER_FRAME && id != IDC_PACKAGE_PICTURE)
            band.bottom = std::min(band.bottom, driver::ClientRectOf(m_dlg, child).top);
    }
    ASSERT_GT(band.bottom, layout.textTop) << "no room to compare the lines in";
    const driver::Pixels painted = driver::Capture(m_dlg, band);

    const driver::Pixels expected = PaintedBand(client.right, layout, band);
    long differ = 0;
    for (size_t i = 0; i < painted.colours.size() && i < expected.colours.size(); ++i)
        differ += painted.colours[i] != expected.colours[i];
    EXPECT_TRUE(painted == expected)
        << "the band is not as laid out for " << dpi << " DPI: " << differ << " of "
        << expected.colours.size() << " pixels differ";
}

class AboutBox : public SetupRun, public testing::WithParamInterface<int>
{
};

// 0: OK button, VK_RETURN: Enter, VK_ESCAPE: Escape.
TEST_P(AboutBox, OpensCentredOverTheFormAndCloses)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    HWND credit = ::GetDlgItem(m_dlg, IDC_CREDIT);
    const RECT rc = driver::ClientRectOf(m_dlg, credit);
    driver::MoveMouse(m_dlg, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    ASSERT_TRUE(::IsWindowEnabled(credit));
    ::PostMessageW(credit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::PostMessageW(credit, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));

    HWND about = m_app->WaitForDialog(IDC_ABOUT_PROGRAMMER);
    ASSERT_TRUE(about);
    for (int id : {IDC_ABOUT_PROGRAMMER, IDC_ABOUT_BUG_REPORTS, IDC_ABOUT_RIGHTS})
    {
        EXPECT_FALSE(driver::ItemText(about, id).empty());
        EXPECT_NE(driver::ItemText(about, id), L"Static");
    }
    EXPECT_NE(driver::ItemText(about, IDC_ABOUT_BUG_REPORTS).find(L'@'), std::wstring::npos);
    EXPECT_FALSE(::GetWindowLongW(about, GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(::GetWindow(about, GW_OWNER), m_dlg);
    EXPECT_FALSE(::IsWindowEnabled(m_dlg));
    RECT a{}, f{};
    ::GetWindowRect(about, &a);
    ::GetWindowRect(m_dlg, &f);
    EXPECT_NEAR((a.left + a.right) / 2, (f.left + f.right) / 2, 2);
    EXPECT_NEAR((a.top + a.bottom) / 2, (f.top + f.bottom) / 2, 2);

    if (GetParam() == 0)
        driver::Click(about, IDOK);
    else
        driver::PressKey(about, GetParam());
    for (int i = 0; i < 200 && ::IsWindow(about); ++i)
        ::Sleep(20);
    EXPECT_FALSE(::IsWindow(about));
    EXPECT_TRUE(::IsWindowEnabled(m_dlg));
    EXPECT_EQ(driver::ItemText(m_dlg, IDC_NICK), L"Bob");
    EXPECT_FALSE(m_app->WaitForExit(100)) << "closing the box must not end the program";
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBox, testing::Values(0, VK_RETURN, VK_ESCAPE));

} // namespace
