#include "SetupRunFixture.h"

#include "resource.h"
#include "text/Utf8.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr int kTreeId = 14145;
constexpr int kPathBoxId = 14148;

// The focus after Tab, Enter, Escape... is where it must be; waits for the
// dialog manager to move it.
bool FocusReaches(HWND window, HWND expected)
{
    for (DWORD waited = 0; waited < driver::kTimeoutMs; waited += 20)
    {
        if (driver::FocusOf(window) == expected)
            return true;
        ::Sleep(20);
    }
    return false;
}

// The window that has the focus once it has left from.
HWND FocusAfter(HWND window, HWND from)
{
    for (DWORD waited = 0; waited < driver::kTimeoutMs && driver::FocusOf(window) == from;
         waited += 20)
        ::Sleep(20);
    return driver::FocusOf(window);
}

// As the dialog manager moves the focus for a mnemonic or a click.
void MoveFocus(HWND dialog, HWND to)
{
    ::PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(to), TRUE);
}

// "C:\\" and "C:\\a" are above "C:\\a\\b".
bool IsAncestor(const std::wstring& above, const std::wstring& below)
{
    if (above.empty() || above.size() >= below.size() || below.compare(0, above.size(), above) != 0)
        return false;
    return above.back() == L'\\' || below[above.size()] == L'\\';
}

int IdOf(HWND hWnd)
{
    return hWnd ? ::GetDlgCtrlID(hWnd) : 0;
}

class Keyboard : public SetupRun
{
protected:
    void SetUp() override
    {
        WriteFile("Zorvan.xml", kZorvanXml);
        Start();
    }

    // Presses Tab once for each window in order; each must get the focus.
    void TabThrough(HWND dialog, const std::vector<HWND>& order)
    {
        for (HWND expected : order)
        {
            driver::PressKey(dialog, VK_TAB);
            EXPECT_TRUE(FocusReaches(dialog, expected))
                << "Tab reached " << IdOf(driver::FocusOf(dialog)) << " instead of "
                << IdOf(expected);
        }
    }
};

// Every input and button of the window is one Tab away from the last, in the
// template's order, and the round comes back to Next, where it starts.
TEST_F(Keyboard, TabReachesEveryControlInTheTemplatesOrder)
{
    ASSERT_TRUE(m_dlg);
    auto item = [this](int id) { return ::GetDlgItem(m_dlg, id); };
    ASSERT_TRUE(FocusReaches(m_dlg, item(IDOK)));
    HWND addressField = ::FindWindowExW(item(IDC_IP), nullptr, L"Edit", nullptr);
    TabThrough(m_dlg, {item(IDC_NICK), item(IDC_USE_RUSSIAN), item(IDC_DOWNLOAD_DIR),
                       item(IDC_BROWSE), item(IDC_SHARE), addressField, item(IDOK)});
}

// Browse by keyboard: Enter on the focused button opens the picker; Tab takes
// the focus round its path box, tree and buttons, the box just before the
// tree it stands over; the arrow keys pick a folder; Escape closes it with the
// download folder unchanged.
TEST_F(Keyboard, PickerIsUsableWithoutTheMouse)
{
    ASSERT_TRUE(m_dlg);
    HWND browse = ::GetDlgItem(m_dlg, IDC_BROWSE);
    MoveFocus(m_dlg, browse);
    ASSERT_TRUE(FocusReaches(m_dlg, browse));
    driver::PressKey(m_dlg, VK_RETURN);
    HWND picker = m_app->WaitForDialog(kTreeId);
    ASSERT_TRUE(picker) << "Enter on Browse opened no picker";
    HWND box = ::GetDlgItem(picker, kPathBoxId);
    HWND tree = ::GetDlgItem(picker, kTreeId);

    std::vector<HWND> round;
    for (int i = 0; i < 4; ++i)
    {
        HWND from = driver::FocusOf(picker);
        driver::PressKey(picker, VK_TAB);
        round.push_back(FocusAfter(picker, from));
    }
    std::vector<HWND> reached = round;
    std::vector<HWND> all{box, tree, ::GetDlgItem(picker, IDOK), ::GetDlgItem(picker, IDCANCEL)};
    std::sort(reached.begin(), reached.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(reached, all) << "four Tabs go once round the four controls";
    const size_t boxAt =
        static_cast<size_t>(std::find(round.begin(), round.end(), box) - round.begin());
    EXPECT_EQ(round[(boxAt + 1) % round.size()], tree);

    // Left collapses the selected folder, or goes to the one above it.
    MoveFocus(picker, tree);
    ASSERT_TRUE(FocusReaches(picker, tree));
    const std::wstring selected = driver::ItemText(picker, kPathBoxId);
    std::wstring above = selected;
    for (int press = 0; press < 2 && above == selected; ++press)
    {
        driver::PressKey(picker, VK_LEFT);
        for (DWORD waited = 0; waited < 2000 && above == selected; waited += 20)
        {
            ::Sleep(20);
            above = driver::ItemText(picker, kPathBoxId);
        }
    }
    EXPECT_TRUE(IsAncestor(above, selected))
        << text::WideToUtf8(above) << " is not above " << text::WideToUtf8(selected);

    driver::PressKey(picker, VK_ESCAPE);
    for (int i = 0; i < 200 && ::IsWindow(picker); ++i)
        ::Sleep(20);
    EXPECT_FALSE(::IsWindow(picker));
    EXPECT_EQ(driver::ItemText(m_dlg, IDC_DOWNLOAD_DIR), L"\\downloads\\");
    EXPECT_TRUE(FocusReaches(m_dlg, browse)) << "the focus goes back to Browse";
}

} // namespace
