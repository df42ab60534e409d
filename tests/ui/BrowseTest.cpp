/*
 * Drives the Browse button of the running setup window: opens the folder picker, puts a path in
 * its box, and checks the messages, the focus, the folders on disk and the download folder field
 * that result. The tests get the picker from OpenPicker, which returns it only once the program
 * has filled the path box, so that this first fill cannot overwrite what a test puts there.
 * Clicks, keys and answers are posted, so their effects are polled for with WaitUntil or awaited
 * as a dialog.
 */
#include "SetupRunFixture.h"

#include "resource.h"
#include "text/Utf8.h"

namespace
{

using driver::ItemText;

// These controls belong to the picker. The tree's id also serves to find it, since WaitForDialog
// looks for a dialog that has a control with the given id.
constexpr int kTreeId = 14145;
constexpr int kStatusId = 14147;
constexpr int kPathBoxId = 14148;

// The tests compare the whole text for equality, so the path and the blank lines must match
// exactly.
std::wstring Question(const std::wstring& path)
{
    return L"The folder:\n\n" + path + L"\n\ndoes not exist. Do you want the folder to be created?";
}
std::wstring Invalid(const std::wstring& path)
{
    return L"The folder:\n\n" + path + L"\n\nis invalid. Please reenter.";
}
std::wstring NotCreated(const std::wstring& path)
{
    return L"The folder:\n\n" + path + L"\n\ncan not be created. Please double check.";
}

// Polls every 20 ms and returns false on time-out without failing the test, so callers must check
// the result. Since done is a plain function pointer, a lambda passed here cannot capture; all it
// needs must be reachable from hWnd.
bool WaitUntil(bool (*done)(HWND), HWND hWnd)
{
    for (DWORD waited = 0; waited < driver::kTimeoutMs; waited += 20)
    {
        if (done(hWnd))
            return true;
        ::Sleep(20);
    }
    return false;
}

class Browse : public SetupRun
{
protected:
    // The settings file is written first so that it is in place when the program starts.
    void SetUp() override
    {
        WriteFile("Zorvan.xml", kZorvanXml);
        Start();
    }

    std::wstring Install() const { return text::Utf8ToWide(m_install.Path()); }

    // Browse, then the picker with its path box filled; null on time-out.
    HWND OpenPicker()
    {
        driver::Click(m_dlg, IDC_BROWSE);
        HWND picker = m_app->WaitForDialog(kTreeId);
        // Without a picker nothing is polled, and the message below tells the two failures apart.
        const bool filled =
            picker &&
            WaitUntil([](HWND p) { return !driver::ItemText(p, kPathBoxId).empty(); }, picker);
        // An ASSERT macro cannot be used in a function that returns a value, so the tests assert
        // on the returned handle instead.
        EXPECT_TRUE(filled) << (picker ? "the path box stayed empty" : "no picker");
        return filled ? picker : nullptr;
    }

    // OK on the picker, then the message box that must follow, answered.
    driver::MessageBoxInfo OkExpectingMessage(HWND picker, int answer)
    {
        // The click is posted, so this returns while the picker is still busy showing its message
        // box. A sent command would wait for the box that is answered only below.
        driver::Click(picker, IDOK);
        HWND box = m_app->WaitForMessageBox();
        if (!box)
        {
            ADD_FAILURE() << "no message box";
            return {};
        }
        // The box is read before it is answered, since its texts go away with it.
        const driver::MessageBoxInfo info = driver::ReadMessageBox(box);
        driver::Answer(box, answer);
        return info;
    }

    // The picker must still be open, with the focus back in its path box.
    void ExpectStillOpenWithFocusInBox(HWND picker)
    {
        // The answer to the message box was only posted, so the focus may return to the path box a
        // little later.
        EXPECT_TRUE(WaitUntil(
            [](HWND p) { return driver::FocusOf(p) == ::GetDlgItem(p, kPathBoxId); }, picker))
            << "focus is not in the path box";
        EXPECT_TRUE(::IsWindowVisible(picker));
    }

    // Closed means that the window is destroyed; a picker that is merely hidden does not count.
    static bool Closed(HWND picker) { return !::IsWindow(picker); }
};

TEST_F(Browse, OpensOnTheInstallationFolderWithTheBoxAboveTheTree)
{
    HWND picker = OpenPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(ItemText(picker, kPathBoxId), Install());
    EXPECT_TRUE(driver::IsEnabled(picker, IDOK));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(picker, kStatusId)));

    HWND box = ::GetDlgItem(picker, kPathBoxId);
    const RECT boxRect = driver::ClientRectOf(picker, box);
    const RECT tree = driver::ClientRectOf(picker, ::GetDlgItem(picker, kTreeId));
    EXPECT_EQ(boxRect.left, tree.left);
    EXPECT_EQ(boxRect.right, tree.right);
    // The box ends four pixels above the tree and is 23 high: with the tree's top at 60 it spans
    // 33 to 56.
    EXPECT_EQ(boxRect.bottom, tree.top - 4);
    EXPECT_EQ(boxRect.bottom - boxRect.top, 23);
    EXPECT_EQ(::SendMessageW(box, WM_GETFONT, 0, 0), ::SendMessageW(picker, WM_GETFONT, 0, 0));
    // The limit is 259 characters, which leaves room for the terminating null in a buffer of
    // MAX_PATH.
    EXPECT_EQ(::SendMessageW(box, EM_GETLIMITTEXT, 0, 0), MAX_PATH - 1);
}

// The box's text and OK's state read as one: the same text before and after
// OK is read. The picker's own late selection may fill the box again at any
// time, which changes both together.
struct PickerState
{
    std::wstring text;
    bool okEnabled;
};
PickerState ReadPickerState(HWND picker)
{
    // If the box is refilled between the two text reads, the button's state could belong to either
    // text, so the pair is dropped and read again.
    for (;;)
    {
        const std::wstring before = ItemText(picker, kPathBoxId);
        const bool enabled = driver::IsEnabled(picker, IDOK);
        if (ItemText(picker, kPathBoxId) == before)
            return {before, enabled};
    }
}

TEST_F(Browse, OKIsEnabledExactlyWhenTheBoxHoldsText)
{
    HWND picker = OpenPicker();
    ASSERT_TRUE(picker);
    bool sawEmpty = false;
    // Empty and filled texts alternate, so OK has to change in both directions, and one character
    // must be enough to enable it.
    for (const wchar_t* typed : {L"", L"C", L"", L"C:\\dir", L""})
    {
        driver::SetItemText(picker, kPathBoxId, typed);
        const PickerState state = ReadPickerState(picker);
        EXPECT_EQ(state.okEnabled, !state.text.empty())
            << "box \"" << text::WideToUtf8(state.text) << "\"";
        // If the box were never seen empty, the comparison above would only have covered the
        // enabled button, so at least one empty reading is required.
        sawEmpty = sawEmpty || state.text.empty();
    }
    EXPECT_TRUE(sawEmpty) << "the picker filled its box again every time it was emptied";
}

TEST_F(Browse, MissingFolderAnsweredYesIsCreatedAndBecomesTheDownloadFolder)
{
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    HWND picker = OpenPicker();
    ASSERT_TRUE(picker);
    // The path lies two levels below the installation folder, so the parent has to be created as
    // well.
    const std::wstring path = Install() + L"\\Загрузки\\new";
    driver::SetItemText(picker, kPathBoxId, path);
    const driver::MessageBoxInfo info = OkExpectingMessage(picker, IDYES);
    EXPECT_EQ(info.text, Question(path));
    EXPECT_EQ(info.caption, L"tavik");
    EXPECT_TRUE(WaitUntil(&Closed, picker)) << "the picker stayed open";

    // The field receives the chosen path with a backslash added at its end.
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_DIR), path + L"\\");
    EXPECT_TRUE(m_install.Exists("Загрузки\\new"));
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK), L"Bob") << "what was typed before Browse";
}

TEST_F(Browse, MissingFolderAnsweredNoKeepsThePickerOpen)
{
    HWND picker = OpenPicker();
    ASSERT_TRUE(picker);
    const std::wstring path = Install() + L"\\new";
    driver::SetItemText(picker, kPathBoxId, path);
    EXPECT_EQ(OkExpectingMessage(picker, IDNO).text, Question(path));
    ExpectStillOpenWithFocusInBox(picker);
    EXPECT_FALSE(m_install.Exists("new"));
    // Refusing the creation must leave the field as it was before Browse.
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_DIR), L"\\downloads\\");
}

struct RefusedCase
{
    // This becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const wchar_t* relative; // below the installation folder
    bool invalid;            // else: cannot be created
};

// The fixture adds only the parameter interface because Browse already brings the testing::Test
// base; TestWithParam would bring a second one.
class BrowseRefused : public Browse, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(BrowseRefused, WithItsMessageAndThePickerStaysOpen)
{
    WriteFile("file.txt", "not a folder");
    HWND picker = OpenPicker();
    ASSERT_TRUE(picker);
    const std::wstring path = Install() + GetParam().relative;
    driver::SetItemText(picker, kPathBoxId, path);
    const driver::MessageBoxInfo info = OkExpectingMessage(picker, IDOK);
    EXPECT_EQ(info.text, GetParam().invalid ? Invalid(path) : NotCreated(path));
    EXPECT_EQ(info.caption, L"tavik");
    ExpectStillOpenWithFocusInBox(picker);
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_DIR), L"\\downloads\\");
    // The two files are Zorvan.xml and file.txt, both written by the test itself.
    EXPECT_EQ(m_install.FileCount(), 2);
}

// One path per message: which paths are invalid is the path checks' table
// (CheckedPath, a device name included).
INSTANTIATE_TEST_SUITE_P(Paths, BrowseRefused,
                         testing::Values(RefusedCase{"TrailingBackslash", L"\\dir\\", true},
                                         RefusedCase{"ExistingFile", L"\\file.txt", false}),
                         [](const auto& info) { return info.param.name; });

// The backslash is added even when the path already ends in one, so "C:\" arrives in the field as
// "C:\\".
TEST_F(Browse, DriveRootWithEnterGetsASecondBackslash)
{
    HWND picker = OpenPicker();
    ASSERT_TRUE(picker);
    driver::SetItemText(picker, kPathBoxId, L"C:\\");
    HWND box = ::GetDlgItem(picker, kPathBoxId);
    // Enter as the dialog manager sees it in the box: the picker's default button.
    ::PostMessageW(picker, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
    driver::PressKey(box, VK_RETURN);
    EXPECT_TRUE(WaitUntil(&Closed, picker)) << "the picker stayed open";
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_DIR), L"C:\\\\");
}

TEST_F(Browse, CancelKeepsTheFolderButTakesWhatWasTypedElsewhere)
{
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    driver::SetItemText(m_dlg, IDC_IP, L"10.1.2.3");
    driver::SetItemText(m_dlg, IDC_DOWNLOAD_DIR, L"D:\\kept\\");
    HWND picker = OpenPicker();
    ASSERT_TRUE(picker);
    // The picker's box gets a different path, so that a Cancel which wrongly took it over would
    // show in the field.
    driver::SetItemText(picker, kPathBoxId, Install());
    driver::Click(picker, IDCANCEL);
    ASSERT_TRUE(WaitUntil(&Closed, picker));
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_DIR), L"D:\\kept\\");
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK), L"Bob");
    EXPECT_EQ(ItemText(m_dlg, IDC_IP), L"10.1.2.3");

    // The window's fields alone do not show what gets saved, so the nick and the folder are also
    // looked for in the written file, the folder with its single closing backslash.
    NextExpectingExit();
    const std::string saved = ReadFile("Zorvan.xml");
    EXPECT_NE(saved.find("<Nick>Bob</Nick>"), std::string::npos);
    EXPECT_NE(saved.find("<DownloadDirectory>D:\\kept\\</DownloadDirectory>"), std::string::npos);
}

} // namespace
