/*
 * Checks that an object attached with SubclassWindow sees a window's messages while the window
 * still behaves as before, and that the tie ends when either of the two goes.
 */
#include "win/Wnd.h"

#include <gtest/gtest.h>

namespace
{

// Counts the texts set on the window, then lets the original procedure act.
class CTextCounter : public win::CWnd
{
public:
    int m_nTexts = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_SETTEXT)
            ++m_nTexts;
        // Passing the message on is what lets the static control store its text.
        return win::CWnd::WindowProc(msg, wp, lp);
    }
};

class Subclass : public testing::Test
{
protected:
    void SetUp() override
    {
        m_hWnd = ::CreateWindowExW(0, L"STATIC", L"start", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_TRUE(m_hWnd);
    }
    void TearDown() override
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    HWND m_hWnd = nullptr;
};

TEST_F(Subclass, RoutesMessagesAndKeepsTheOriginalBehaviour)
{
    CTextCounter counter;
    ASSERT_TRUE(counter.SubclassWindow(m_hWnd));
    win::SetWindowTextUtf8(m_hWnd, "Путь");
    EXPECT_EQ(counter.m_nTexts, 1);
    EXPECT_EQ(win::GetWindowTextUtf8(m_hWnd), "Путь"); // the static control still stores it

    CTextCounter second;
    // The first counter is still attached here, so the window refuses another.
    EXPECT_FALSE(second.SubclassWindow(m_hWnd)) << "one object per window";
}

TEST_F(Subclass, EndsWhenTheObjectGoes)
{
    {
        CTextCounter counter;
        ASSERT_TRUE(counter.SubclassWindow(m_hWnd));
    }
    // Were the window still tied to the destroyed counter, this message would reach a dead object.
    win::SetWindowTextUtf8(m_hWnd, "after");
    EXPECT_EQ(win::GetWindowTextUtf8(m_hWnd), "after");
    CTextCounter again;
    EXPECT_TRUE(again.SubclassWindow(m_hWnd));
}

TEST_F(Subclass, EndsWhenTheWindowGoes)
{
    CTextCounter counter;
    ASSERT_TRUE(counter.SubclassWindow(m_hWnd));
    ::DestroyWindow(m_hWnd);
    // DestroyWindow sends its messages before it returns, so the object must have let go already.
    EXPECT_FALSE(counter.IsAttached());
}

} // namespace
