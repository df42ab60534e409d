/*
 * Checks through real windows, and the IAccessible objects the system returns for them, that
 * win::CAccessibleLabels answers for a control with the texts of other windows. The fixture makes
 * a popup with two fields and two statics for each test; ObjectOf fetches a window's client object
 * and Ask reads its name or description. The tests change a static's text or destroy the windows
 * between two questions, so an answer has to follow the label as it is at that moment.
 */
#include "win/AccessibleText.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>

namespace
{

using Microsoft::WRL::ComPtr;

// A window whose labels come after their fields, where the platform does not
// look for them.
class AccessibleLabels : public testing::Test
{
protected:
    void SetUp() override
    {
        ::CoInitialize(nullptr);
        m_hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_TRUE(m_hWnd);
        // The fields are made before the statics on purpose: the platform names a field after a
        // static that precedes it, which would hide a missing answer of ours.
        m_edit = Child(L"EDIT", L"", WS_TABSTOP);
        m_combo = Child(L"COMBOBOX", L"", WS_TABSTOP | CBS_DROPDOWN);
        // A single & marks the access key and is dropped, while && stands for one &, so the name
        // to expect is "Nick & name:".
        m_label = Child(L"STATIC", L"&Nick && name:", 0);
        m_hint = Child(L"STATIC", L"(Latin letters)", 0);
    }
    void TearDown() override
    {
        // One test destroys the popup itself, so the handle may be gone by now.
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        ::CoUninitialize();
    }

    HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style) const
    {
        return ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, m_hWnd,
                                 nullptr, nullptr, nullptr);
    }

    static ComPtr<IAccessible> ObjectOf(HWND hWnd)
    {
        ComPtr<IAccessible> object;
        ::AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                     reinterpret_cast<void**>(object.GetAddressOf()));
        return object;
    }

    // The name (or, with description set, the description) of hWnd's client object.
    static std::wstring Ask(IAccessible* object, bool description = false)
    {
        VARIANT self{};
        V_VT(&self) = VT_I4;
        V_I4(&self) = CHILDID_SELF;
        BSTR text = nullptr;
        const HRESULT hr = description ? object->get_accDescription(self, &text)
                                       : object->get_accName(self, &text);
        // A failed call and a null text both become "", so an empty answer does not tell them
        // apart.
        std::wstring answer = SUCCEEDED(hr) && text ? text : L"";
        ::SysFreeString(text);
        return answer;
    }
    static std::wstring Ask(HWND hWnd, bool description = false)
    {
        ComPtr<IAccessible> object = ObjectOf(hWnd);
        // Unlike "", this text cannot satisfy a test that expects an empty answer.
        return object ? Ask(object.Get(), description) : L"(no object)";
    }

    HWND m_hWnd = nullptr;
    HWND m_edit = nullptr;
    HWND m_combo = nullptr;
    HWND m_label = nullptr;
    HWND m_hint = nullptr;
};

TEST_F(AccessibleLabels, NameAndDescribeAControlAfterWindowsAnywhere)
{
    win::CAccessibleLabels labels;
    ASSERT_TRUE(labels.Add(m_edit, m_label, m_hint));
    ASSERT_TRUE(labels.Add(m_combo, m_label, nullptr));
    EXPECT_FALSE(labels.Add(m_edit, m_hint, nullptr)) << "one answer per control";

    EXPECT_EQ(Ask(m_edit), L"Nick & name:");
    EXPECT_EQ(Ask(m_edit, true), L"(Latin letters)");
    EXPECT_EQ(Ask(m_combo), L"Nick & name:");
    // Its edit field has the focus while the user types.
    EXPECT_EQ(Ask(::FindWindowExW(m_combo, nullptr, L"Edit", nullptr)), L"Nick & name:");

    ::SetWindowTextW(m_label, L"Later &&& again&");
    // Of "&&&" the first two give one & and the third is dropped, as is the one at the end.
    EXPECT_EQ(Ask(m_edit), L"Later & again");
    ::SetWindowTextW(m_hint, L"");
    EXPECT_EQ(Ask(m_edit, true), L"");
}

// A screen reader may keep the object after the dialog has gone.
TEST_F(AccessibleLabels, AnObjectOutlivesItsWindowsAndItsOwner)
{
    // Released at the end of the test body, before TearDown calls CoUninitialize.
    ComPtr<IAccessible> held;
    {
        win::CAccessibleLabels labels;
        ASSERT_TRUE(labels.Add(m_edit, m_label, m_hint));
        held = ObjectOf(m_edit);
        ASSERT_TRUE(held);
        EXPECT_EQ(Ask(held.Get()), L"Nick & name:");
    }
    EXPECT_EQ(Ask(held.Get()), L"Nick & name:") << "the answer stays with the object";
    ::DestroyWindow(m_hWnd);
    EXPECT_EQ(Ask(held.Get()), L"");
    EXPECT_EQ(Ask(held.Get(), true), L"");
}

} // namespace
