/*
 * Writes strings to a combo box with win::CDataExchange, reads them back and checks that the
 * control holds exactly the value given.
 */
#include "win/DataExchange.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

namespace
{

constexpr int kComboId = 100;

// A drop-down combo box with an edit field, as the setup form has, in a parent
// that stands in for the dialog.
class ComboExchange : public testing::Test
{
protected:
    void SetUp() override
    {
        m_hParent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_TRUE(m_hParent);
        // Without CBS_SORT the items keep the order they are added in, which the index checked in
        // the test relies on.
        m_hCombo =
            ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 200, 100,
                              m_hParent, reinterpret_cast<HMENU>(kComboId), nullptr, nullptr);
        ASSERT_TRUE(m_hCombo);
        for (const wchar_t* item : {L"192.168.1.10", L"10.0.0.12", L"192.168.1.1"})
            ::SendMessageW(m_hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    void TearDown() override { ::DestroyWindow(m_hParent); }

    std::string RoundTrip(std::string value) const
    {
        // One exchange for each direction: the result comes from the control, not from the
        // caller's string.
        win::CDataExchange(m_hParent, win::DataDirection::ToControls).ComboString(kComboId, value);
        std::string shown;
        win::CDataExchange(m_hParent, win::DataDirection::FromControls)
            .ComboString(kComboId, shown);
        return shown;
    }

    HWND m_hParent = nullptr;
    HWND m_hCombo = nullptr;
};

TEST_F(ComboExchange, ShowsTheValueItselfNeverAnItemItBegins)
{
    for (const char* value : {"192.168.1.1", "10.0.0.1", "10.0.0.12", "", "typed"})
    {
        EXPECT_EQ(RoundTrip(value), value);
    }
    RoundTrip("192.168.1.1");
    EXPECT_EQ(::SendMessageW(m_hCombo, CB_GETCURSEL, 0, 0), 2) << "the listed entry is selected";
}

} // namespace
