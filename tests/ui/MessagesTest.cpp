// The window's messages in the package's words, and every text of the shipped
// examples and of the About box whole in its control at 96 DPI.
#include "SetupRunFixture.h"

#include "resource.h"
#include "text/Utf8.h"

namespace
{

using driver::ItemText;

// Every message in a package's words is in the xml tests (InputMessages,
// NoSettingsIsToldInThePackagesWords); the window shows this one.
const char kEnglishMessages[] = R"(<tavik><Interface>
  <CannotSave>The settings file could not be saved; it is unchanged.</CannotSave>
  <CannotSaveCaption>Cannot save</CannotSaveCaption>
  <TryAgain>Fix this and press Next again.</TryAgain>
</Interface></tavik>)";

TEST_F(SetupRun, SaveFailureInThePackagesWords)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    WriteFile("tavik.xml", kEnglishMessages);
    const std::wstring path = text::Utf8ToWide(m_install.PathOf("Zorvan.xml"));
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    driver::SetItemText(m_dlg, IDC_IP, L"1.2.3.4");
    const driver::MessageBoxInfo info = NextExpectingMessageBox();
    EXPECT_EQ(info.caption, L"Cannot save");
    EXPECT_EQ(info.text.rfind(L"The settings file could not be saved; it is unchanged.\n\n" + path +
                                  L"\n\n",
                              0),
              0u)
        << info.text;
    EXPECT_EQ(info.text.find(L"Файл"), std::wstring::npos) << "no Russian in an English package";
    EXPECT_NE(info.text.find(L"Fix this and press Next again."), std::wstring::npos);
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
}

// The width a text needs in the dialog font at 96 DPI.
int TextWidth(const std::wstring& text)
{
    HDC dc = ::GetDC(nullptr);
    HFONT font = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH, L"MS Shell Dlg");
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

// What of a control's width its text may use: a check box keeps room for
// its box, a button for its edges.
void ExpectTextsFit(HWND dialog, std::initializer_list<int> ids)
{
    for (int id : ids)
    {
        HWND item = ::GetDlgItem(dialog, id);
        RECT rc{};
        ::GetClientRect(item, &rc);
        wchar_t cls[32] = {};
        ::GetClassNameW(item, cls, 32);
        const LONG style = ::GetWindowLongW(item, GWL_STYLE);
        int room = rc.right - rc.left;
        if (std::wstring(cls) == L"Button")
            room -= (style & BS_TYPEMASK) == BS_AUTOCHECKBOX ? 18 : 8;
        const std::wstring text = driver::Text(item);
        EXPECT_LE(TextWidth(text), room)
            << "control " << id << ": \"" << text::WideToUtf8(text) << "\" is cut off";
    }
}

class ShippedTexts : public SetupRun, public testing::WithParamInterface<const char*>
{
};

TEST_P(ShippedTexts, FitTheirControls)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    if (dpi != 96)
        GTEST_SKIP() << "measured at 96 DPI only";
    WriteFile("Zorvan.xml", kZorvanXml);
    WriteFile("tavik.xml", ReadSourceFile("examples/" + std::string(GetParam()) + "/tavik.xml"));
    Start();
    ASSERT_TRUE(m_dlg);
    ExpectTextsFit(m_dlg,
                   {IDC_USE_RUSSIAN, IDC_SHARE, IDOK, IDC_BROWSE, IDC_NICK_LABEL, IDC_IP_HINT,
                    IDC_IP_LABEL, IDC_NICK_HINT, IDC_DOWNLOAD_LABEL, IDC_CREDIT});

    HWND credit = ::GetDlgItem(m_dlg, IDC_CREDIT);
    const RECT rc = driver::ClientRectOf(m_dlg, credit);
    driver::MoveMouse(m_dlg, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    ::PostMessageW(credit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::PostMessageW(credit, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    HWND about = m_app->WaitForDialog(IDC_ABOUT_PROGRAMMER);
    ASSERT_TRUE(about);
    ExpectTextsFit(about, {IDC_ABOUT_PROGRAMMER, IDC_ABOUT_BUG_REPORTS, IDC_ABOUT_RIGHTS});
}

INSTANTIATE_TEST_SUITE_P(Packages, ShippedTexts, testing::Values("en", "ru"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
