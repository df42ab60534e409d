#include "SetupRunFixture.h"

#include "resource.h"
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
    // The real pointer, where the display left it (the middle of the screen,
    // over the window), would move the label too, between a move sent here
    // and its check: it goes outside the window, and what it already
    // queued is taken before the first move.
    driver::ParkPointerOutside(m_dlg, m_app->Handle());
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
    EXPECT_TRUE(driver::WaitUntilGone(about));
    // The window answers once the click that opened the box is handled.
    EXPECT_TRUE(driver::Answers(m_dlg)) << "closing the box must not end the program";
    EXPECT_TRUE(::IsWindowVisible(m_dlg)) << "closing the box must not close the window";
    EXPECT_TRUE(::IsWindowEnabled(m_dlg));
    EXPECT_EQ(driver::ItemText(m_dlg, IDC_NICK), L"Bob");
    EXPECT_FALSE(m_app->WaitForExit(0)) << "closing the box must not end the program";
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBox, testing::Values(0, VK_RETURN, VK_ESCAPE));

} // namespace
