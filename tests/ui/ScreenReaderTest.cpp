/*
 * Starts the real setup program and compares the name and description that ReadAccessible reports
 * for its controls with the words the window should carry. A parameterized fixture writes
 * Zorvan.xml, adds a package's tavik.xml when the parameter names one, and starts the program, so
 * the two parameterized tests run once with the built-in words and once with the English
 * package's. The last test uses the plain SetupRun fixture with labels of its own, then changes
 * them while the window is open.
 */
#include "Accessible.h"
#include "SetupRunFixture.h"

#include "resource.h"

namespace
{

using driver::ReadAccessible;

// Ids inside the folder picker: the test waits for the dialog that has kTreeId, then takes
// kPathBoxId from it.
constexpr int kTreeId = 14145;
constexpr int kPathBoxId = 14148;

// The window's texts in one package's words.
struct Wording
{
    const char* name;
    const char* example; // examples/<example>/tavik.xml, or null: the built-in texts
    const wchar_t* nickLabel;
    const wchar_t* nickHint;
    const wchar_t* ipLabel;
    const wchar_t* ipHint;
    const wchar_t* downloadLabel;
    const wchar_t* next;
    const wchar_t* browse;
    const wchar_t* useRussian;
    const wchar_t* share;
};

// googletest finds this by argument-dependent lookup, so it must stay in Wording's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Wording& wording, std::ostream* out)
{
    *out << wording.name;
}

class ScreenReader : public SetupRun, public testing::WithParamInterface<Wording>
{
protected:
    // The files go in before Start, so that the window opens with the chosen words.
    void SetUp() override
    {
        WriteFile("Zorvan.xml", kZorvanXml);
        if (GetParam().example)
            WriteFile("tavik.xml",
                      ReadSourceFile("examples/" + std::string(GetParam().example) + "/tavik.xml"));
        Start();
    }
    HWND Item(int id) const { return ::GetDlgItem(m_dlg, id); }
};

// The combo box's edit field is what has the focus while the user types.
HWND EditFieldOf(HWND combo)
{
    return ::FindWindowExW(combo, nullptr, L"Edit", nullptr);
}

TEST_P(ScreenReader, HearsEachControlByItsLabelAndEachFieldsHint)
{
    ASSERT_TRUE(m_dlg);
    const Wording& w = GetParam();
    struct Heard
    {
        const char* control;
        HWND window;
        const wchar_t* name;
        const wchar_t* description;
    };
    // The address appears twice because the combo box and its edit field are separate windows, and
    // both must give the same label and hint. An empty description is an expectation too: that
    // control must not pick up a neighbour's hint.
    const Heard heard[] = {
        {"nick", Item(IDC_NICK), w.nickLabel, w.nickHint},
        {"address", Item(IDC_IP), w.ipLabel, w.ipHint},
        {"address field", EditFieldOf(Item(IDC_IP)), w.ipLabel, w.ipHint},
        {"download folder", Item(IDC_DOWNLOAD_DIR), w.downloadLabel, L""},
        {"browse", Item(IDC_BROWSE), w.browse, L""},
        {"share", Item(IDC_SHARE), w.share, L""},
        {"russian", Item(IDC_USE_RUSSIAN), w.useRussian, L""},
        {"next", Item(IDOK), w.next, L""},
    };
    for (const Heard& h : heard)
    {
        // A missing window ends the test, as there is nothing to read from it. The checks after it
        // are not fatal, so one run can report several wrong controls.
        ASSERT_TRUE(h.window) << h.control;
        const driver::Spoken spoken = ReadAccessible(h.window);
        EXPECT_TRUE(spoken.answered) << h.control;
        EXPECT_EQ(spoken.name, h.name) << h.control;
        EXPECT_EQ(spoken.description, h.description) << h.control;
    }
}

TEST_P(ScreenReader, HearsThePickersPathBoxAsTheDownloadFolder)
{
    ASSERT_TRUE(m_dlg);
    driver::Click(m_dlg, IDC_BROWSE);
    HWND picker = m_app->WaitForDialog(kTreeId);
    ASSERT_TRUE(picker);
    HWND box = ::GetDlgItem(picker, kPathBoxId);
    ASSERT_TRUE(box);
    // The picker's box must carry the main window's download label in the same package's words.
    EXPECT_EQ(ReadAccessible(box).name, GetParam().downloadLabel);
    driver::Click(picker, IDCANCEL);
}

// The English row repeats texts of examples/en/tavik.xml, which SetUp reads at run time, so a
// change of wording there needs the same change here. The lambda makes each row's name part of its
// test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Packages, ScreenReader,
    testing::Values(
        Wording{"BuiltIn", nullptr, L"Введите ник:", L"(латинскими символами без пробелов)",
                L"Введите IP: ",
                L"(программа установки попытается автоматически определить ваш IP адрес)",
                L"Путь, куда будут сохраняться скаченные файлы:", L"Далее", L"Обзор..",
                L"Использовать русский интерфейс", L"расшарить эту директорию"},
        Wording{"English", "en", L"Nick:", L"(Latin letters only)", L"IP address:",
                L"(found automatically; correct it if needed)", L"Download folder:", L"Next",
                L"Browse..", L"Russian interface", L"Share the download folder"}),
    [](const auto& info) { return info.param.name; });

// A label's '&' underlines the next letter and is not read out; "&&" shows and
// reads as one '&'. An empty hint describes nothing.
TEST_F(SetupRun, ScreenReaderFollowsWhatTheLabelsSay)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    // Once the XML is decoded the nick label is "&Nick && name:". The single '&' is dropped and
    // the pair becomes one, which leaves "Nick & name:".
    WriteFile("tavik.xml", R"(<tavik><Interface>
  <NickFiled>&amp;Nick &amp;&amp; name:</NickFiled><NickHelp>(A to Z)</NickHelp>
  <IPFiled>Your &amp;IP:</IPFiled><IPHelp></IPHelp><DownloadPath>Save to:</DownloadPath>
</Interface></tavik>)");
    Start();
    ASSERT_TRUE(m_dlg);
    HWND nick = ::GetDlgItem(m_dlg, IDC_NICK);
    EXPECT_EQ(ReadAccessible(nick).name, L"Nick & name:");
    EXPECT_EQ(ReadAccessible(nick).description, L"(A to Z)");
    HWND ip = ::GetDlgItem(m_dlg, IDC_IP);
    EXPECT_EQ(ReadAccessible(ip).name, L"Your IP:");
    EXPECT_EQ(ReadAccessible(ip).description, L"");
    EXPECT_EQ(ReadAccessible(::GetDlgItem(m_dlg, IDC_DOWNLOAD_DIR)).name, L"Save to:");

    // Whatever relabels the window later is heard at once.
    driver::SetItemText(m_dlg, IDC_NICK_LABEL, L"Ник:");
    driver::SetItemText(m_dlg, IDC_IP_HINT, L"(four numbers)");
    EXPECT_EQ(ReadAccessible(nick).name, L"Ник:");
    EXPECT_EQ(ReadAccessible(ip).description, L"(four numbers)");
    // The edit field is asked again on its own, since a hint refreshed only on the combo box would
    // leave it with the old one.
    EXPECT_EQ(ReadAccessible(EditFieldOf(ip)).description, L"(four numbers)");
}

} // namespace
