/*
 * Runs tavik.exe on small Zorvan.xml and tavik.xml files and checks both what its window shows and
 * the exact bytes it saves. The tests write their files, call Start, and then either inspect the
 * controls or change them as a user would and finish with Next, Enter or Escape. Refused input, a
 * locked file and Escape must leave Zorvan.xml as it was, while a good attempt is compared with
 * the expected XML. The last test repeats a save through the console program and expects the same
 * result.
 */
#include "../common/ConsoleRun.h"
#include "../common/ResolverAddresses.h"
#include "Accessible.h"
#include "SetupRunFixture.h"

#include "resource.h"
#include "setup/WindowTexts.h"
#include "text/Utf8.h"

#include <algorithm>
#include <iterator>

namespace
{

using driver::CheckState;
using driver::ItemText;

// The built-in messages, expected where the folder has no tavik.xml to replace them.
const wchar_t kBadIP[] = L"Введите другой ip.";
const wchar_t kBadIPCaption[] = L"Неверный ip";
const wchar_t kBadNick[] = L"Введите другой ник.";
const wchar_t kBadNickCaption[] = L"Неверный Ник";

// Changes the first match only. A piece that is not found fails the test and leaves the text as it
// was, so an expectation cannot silently lose one of its edits.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(SetupRun, BuiltInTextsWithoutSetupConfig)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    EXPECT_EQ(driver::Text(m_dlg), L"Настройки Клиента");
    EXPECT_EQ(ItemText(m_dlg, IDC_USE_RUSSIAN), L"Использовать русский интерфейс");
    EXPECT_EQ(CheckState(m_dlg, IDC_USE_RUSSIAN), BST_CHECKED);
    EXPECT_EQ(ItemText(m_dlg, IDC_SHARE), L"расшарить эту директорию");
    EXPECT_EQ(CheckState(m_dlg, IDC_SHARE), BST_UNCHECKED);
    EXPECT_EQ(ItemText(m_dlg, IDOK), L"Далее");
    EXPECT_EQ(ItemText(m_dlg, IDC_BROWSE), L"Обзор..");
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK_LABEL), L"Введите ник:");
    EXPECT_EQ(ItemText(m_dlg, IDC_IP_HINT),
              L"(программа установки попытается автоматически определить ваш IP адрес)");
    EXPECT_EQ(ItemText(m_dlg, IDC_IP_LABEL), L"Введите IP: ");
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK_HINT), L"(латинскими символами без пробелов)");
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_LABEL),
              L"Путь, куда будут сохраняться скаченные файлы:");
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_DIR), L"\\downloads\\");
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK), L"Newbie");
    // Here the line only has to be there; the window layout test compares its wording.
    EXPECT_FALSE(ItemText(m_dlg, IDC_CREDIT).empty());
    // The header band's painted lines, as a screen reader hears its frame.
    EXPECT_EQ(driver::ReadAccessible(::GetDlgItem(m_dlg, IDC_HEADER_FRAME)).name,
              L"Необходимые настройки для работы Zorvan\n"
              L"Пожалуйста, введите данные, необходимые для корректной работы программы");

    // The list holds the machine's addresses in the resolver's order, found
    // here by the test itself, and its last is the one offered.
    HWND combo = ::GetDlgItem(m_dlg, IDC_IP);
    std::vector<std::string> listed;
    for (LRESULT i = 0; i < ::SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i)
    {
        wchar_t item[64] = {};
        // CB_GETLBTEXT takes no buffer size, so the length is checked first. It does not count the
        // terminating null: at most 63 characters fit into the 64 of item.
        ASSERT_LT(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0), 64);
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        listed.push_back(text::WideToUtf8(item));
    }
    // Also protects the call of back() below, which is undefined on an empty vector.
    ASSERT_FALSE(listed.empty()) << "this machine has an address: the list offers none";
    const std::wstring last = text::Utf8ToWide(listed.back());
    // Only the beginning of the field is compared: for an address of 9 characters, its first 9.
    // Whatever follows the address does not matter to this check.
    EXPECT_EQ(ItemText(m_dlg, IDC_IP).substr(0, last.size()), last);
    // Comparing the vectors whole also catches a changed order, a missing address or one listed
    // twice.
    EXPECT_EQ(listed, ResolverAddresses());
}

TEST_F(SetupRun, SetupConfigRelabelsEverythingAndDrivesTheCommit)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    // The root is named Setup here and tavik in other tests, and the texts are expected to be
    // found under both. The raw string keeps the backslash of the download folder single.
    WriteFile("tavik.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Setup>
  <Interface>
    <Caption>Client set-up</Caption><OnWhiteText1>Title</OnWhiteText1>
    <OnWhiteText2>Text &amp; more</OnWhiteText2><UseLocal>Russian menus</UseLocal>
    <ShareDownloads>Share it</ShareDownloads><Next>Next &gt;</Next><Brose>Browse...</Brose>
    <NickFiled>Nick:</NickFiled><IPHelp>(your address)</IPHelp><IPFiled>IP:</IPFiled>
    <NickHelp>(Latin letters)</NickHelp><DownloadPath>Downloads go to:</DownloadPath>
  </Interface>
  <PreSettings>
    <DefDownloads>D:\Загрузки</DefDownloads>
    <DefShareDownloads>yes</DefShareDownloads>
    <DefUseLocal>0</DefUseLocal>
  </PreSettings>
  <Settings><Description>Segm</Description><ClientMode>VKX</ClientMode></Settings>
</Setup>)");
    Start();
    ASSERT_TRUE(m_dlg);
    EXPECT_EQ(driver::Text(m_dlg), L"Client set-up");
    EXPECT_EQ(driver::ReadAccessible(::GetDlgItem(m_dlg, IDC_HEADER_FRAME)).name,
              L"Title\nText & more");
    EXPECT_EQ(ItemText(m_dlg, IDC_USE_RUSSIAN), L"Russian menus");
    EXPECT_EQ(ItemText(m_dlg, IDC_SHARE), L"Share it");
    EXPECT_EQ(ItemText(m_dlg, IDOK), L"Next >");
    EXPECT_EQ(ItemText(m_dlg, IDC_BROWSE), L"Browse...");
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK_LABEL), L"Nick:");
    EXPECT_EQ(ItemText(m_dlg, IDC_IP_HINT), L"(your address)");
    EXPECT_EQ(ItemText(m_dlg, IDC_IP_LABEL), L"IP:");
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK_HINT), L"(Latin letters)");
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_LABEL), L"Downloads go to:");
    EXPECT_EQ(ItemText(m_dlg, IDC_DOWNLOAD_DIR), L"D:\\Загрузки");
    // Both boxes are the reverse of their state without a tavik.xml, so neither check can pass on
    // a built-in default: "yes" ticks sharing and "0" clears the Russian interface.
    EXPECT_EQ(CheckState(m_dlg, IDC_SHARE), BST_CHECKED);
    EXPECT_EQ(CheckState(m_dlg, IDC_USE_RUSSIAN), BST_UNCHECKED);

    // The accented letter is outside ASCII yet accepted, and must reach the file as UTF-8;
    // Cyrillic nicks are refused in a test below.
    driver::SetItemText(m_dlg, IDC_NICK, L"José");
    driver::SetItemText(m_dlg, IDC_IP, L"10.20.30.40");
    NextExpectingExit();
    // VKX wants ExternalIp, which this file lacks: the address is stored nowhere.
    std::string expected = Replace(kZorvanXml, "<Nick>old", "<Nick>José");
    // No replacement is made for Server, so the comparison at the end also demands that it still
    // reads 0.0.0.0. Everything not replaced here, the comment and the spacing included, must
    // survive the save.
    expected = Replace(expected, "<Description>old", "<Description>30");
    expected = Replace(expected, "<DownloadDirectory>old", "<DownloadDirectory>D:\\Загрузки");
    // The Russian box is clear, so the path must lead to english.xml in the installation folder.
    expected = Replace(expected, "<LanguageFile>old",
                       "<LanguageFile>" + m_install.Path() + "\\english.xml");
    // The new entry goes directly behind the opening tag, ahead of the line break that was already
    // inside Share.
    expected = Replace(expected, "<Share>",
                       "<Share><Directory Virtual=\"Downloads\">D:\\Загрузки</Directory>");
    EXPECT_EQ(ReadFile("Zorvan.xml"), expected);
}

// A tavik.xml that lacks an element gives an empty text, not the built-in one; the built-in texts
// are for a folder with no tavik.xml at all.
TEST_F(SetupRun, SetupConfigWithOnlyARootEmptiesEveryText)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    WriteFile("tavik.xml", "<tavik/>");
    Start();
    ASSERT_TRUE(m_dlg);
    EXPECT_EQ(driver::Text(m_dlg), L"");
    EXPECT_EQ(driver::ReadAccessible(::GetDlgItem(m_dlg, IDC_HEADER_FRAME)).name, L"");
    for (int id : {IDC_USE_RUSSIAN, IDC_SHARE, IDOK, IDC_BROWSE, IDC_NICK_LABEL, IDC_IP_HINT,
                   IDC_IP_LABEL, IDC_NICK_HINT, IDC_DOWNLOAD_LABEL, IDC_DOWNLOAD_DIR})
        EXPECT_EQ(ItemText(m_dlg, id), L"") << id;
    // Sharing is ticked here although it is clear when there is no tavik.xml: a missing setting
    // and a missing file have different defaults.
    EXPECT_EQ(CheckState(m_dlg, IDC_SHARE), BST_CHECKED);
    EXPECT_EQ(CheckState(m_dlg, IDC_USE_RUSSIAN), BST_CHECKED);
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK), L"Newbie");
}

// Where each text of tavik.xml shows, written out here rather than taken from
// the table the window shows them by: a row moved to another control, or a
// built-in text changed, fails here. 0: the window's title. The header lines
// (OnWhiteText1, OnWhiteText2) are painted, not shown by a control: they are
// heard as the name of the band's frame, title first.
struct ShownText
{
    const char* element;
    int control;
    // UTF-8, converted to wide characters before it is compared with the window.
    const char* builtIn;
};
const ShownText kShownTexts[] = {
    {"Caption", 0, "Настройки Клиента"},
    {"UseLocal", IDC_USE_RUSSIAN, "Использовать русский интерфейс"},
    {"ShareDownloads", IDC_SHARE, "расшарить эту директорию"},
    {"Next", IDOK, "Далее"},
    {"Brose", IDC_BROWSE, "Обзор.."},
    {"NickFiled", IDC_NICK_LABEL, "Введите ник:"},
    {"IPHelp", IDC_IP_HINT,
     "(программа установки попытается автоматически определить ваш IP адрес)"},
    {"IPFiled", IDC_IP_LABEL, "Введите IP: "},
    {"NickHelp", IDC_NICK_HINT, "(латинскими символами без пробелов)"},
    {"DownloadPath", IDC_DOWNLOAD_LABEL, "Путь, куда будут сохраняться скаченные файлы:"},
};

// Checks first that the table is complete, then starts the program twice, with a tavik.xml and
// without, and looks at each listed place both times.
TEST_F(SetupRun, EachWindowTextShowsWhereItBelongs)
{
    // Every text the window takes from tavik.xml is checked below.
    for (const WindowText& text : WindowTexts())
    {
        const std::string element = text.element;
        // The two header lines are named here because they have no row in the table; they are
        // checked through the header frame. A text added to WindowTexts() fails this check until
        // it gets a row.
        const bool listed =
            element == "OnWhiteText1" || element == "OnWhiteText2" ||
            std::any_of(std::begin(kShownTexts), std::end(kShownTexts),
                        [&](const ShownText& shown) { return element == shown.element; });
        EXPECT_TRUE(listed) << element << " is shown somewhere this test does not look";
    }
    // Each text contains the name of its own element, as in <Next>text of Next</Next>, so two
    // texts shown in each other's place cannot pass.
    std::string elements;
    for (const char* element : {"OnWhiteText1", "OnWhiteText2"})
        elements += "<" + std::string(element) + ">text of " + element + "</" + element + ">";
    for (const ShownText& shown : kShownTexts)
        elements += "<" + std::string(shown.element) + ">text of " + shown.element + "</" +
                    shown.element + ">";
    // The order matters: the second pass deletes the tavik.xml that the first one wrote. The other
    // way round there would be no file to delete and the ASSERT would end the test.
    for (const bool configured : {true, false})
    {
        SCOPED_TRACE(configured ? "from tavik.xml" : "built in");
        WriteFile("Zorvan.xml", kZorvanXml);
        if (configured)
            WriteFile("tavik.xml", "<tavik><Interface>" + elements + "</Interface></tavik>");
        else
            ASSERT_TRUE(::DeleteFileW(text::Utf8ToWide(m_install.PathOf("tavik.xml")).c_str()));
        Start();
        ASSERT_TRUE(m_dlg);
        for (const ShownText& shown : kShownTexts)
        {
            const std::wstring expected = text::Utf8ToWide(
                configured ? "text of " + std::string(shown.element) : shown.builtIn);
            EXPECT_EQ(shown.control ? ItemText(m_dlg, shown.control) : driver::Text(m_dlg),
                      expected)
                << shown.element;
        }
        EXPECT_EQ(driver::ReadAccessible(::GetDlgItem(m_dlg, IDC_HEADER_FRAME)).name,
                  configured ? L"text of OnWhiteText1\ntext of OnWhiteText2"
                             : L"Необходимые настройки для работы Zorvan\nПожалуйста, введите "
                               L"данные, необходимые для корректной работы программы");
        // Lets go of this run before the next pass changes the files. m_dlg is stale from here
        // until Start sets it again.
        m_app.reset();
    }
}

// One input the program must refuse, with the text and caption of the message it must show for it.
struct InputCase
{
    const char* name;
    const char* setup; // tavik.xml, or null for none
    const wchar_t* nick;
    const wchar_t* ip;
    const wchar_t* text;
    const wchar_t* caption;
};

class SetupRunInput : public SetupRun, public testing::WithParamInterface<InputCase>
{
};

TEST_P(SetupRunInput, RefusedWithItsMessageAndNothingWritten)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    if (GetParam().setup)
        WriteFile("tavik.xml", GetParam().setup);
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, GetParam().nick);
    driver::SetItemText(m_dlg, IDC_IP, GetParam().ip);
    // This also checks that the window is still open after the message, which the comparisons of
    // its fields below depend on.
    NextExpectingMessage(GetParam().text, GetParam().caption);
    // What the user typed is still there to be corrected.
    EXPECT_EQ(ItemText(m_dlg, IDC_NICK), GetParam().nick);
    EXPECT_EQ(ItemText(m_dlg, IDC_IP), GetParam().ip);
    EXPECT_EQ(ReadFile("Zorvan.xml"), kZorvanXml);
}

// Every message for each refused input, in the built-in words and a
// package's, is in the xml tests' table (InputMessages); apply prints them.
// The window shows one in each kind of words.
const char kEnglishMessages[] = R"(<tavik><Interface>
  <RussianNick>The Zorvan protocol does not carry Cyrillic letters: use Latin ones.</RussianNick>
  <RussianNickCaption>Enter another nick.</RussianNickCaption>
</Interface></tavik>)";

// Each row has a single fault, so the message can only be about that. In BadIP it is the space
// after the address; in EnglishCyrillic it is the nick, and the expected words come from the
// package, not from the built-in texts.
INSTANTIATE_TEST_SUITE_P(
    Messages, SetupRunInput,
    testing::Values(InputCase{"BadIP", nullptr, L"Bob", L"10.0.0.1 ", kBadIP, kBadIPCaption},
                    InputCase{"EnglishCyrillic", kEnglishMessages, L"Боб", L"1.2.3.4",
                              L"The Zorvan protocol does not carry Cyrillic letters: use Latin "
                              L"ones.",
                              L"Enter another nick."}),
    [](const auto& info) { return info.param.name; });

TEST_F(SetupRun, FailedAttemptThenGoodOneSavesOnceWithTheSecondValues)
{
    WriteFile("Zorvan.xml", "<Zorvan><Settings/></Zorvan>");
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetCheck(m_dlg, IDC_SHARE, BST_CHECKED);
    driver::SetItemText(m_dlg, IDC_IP, L"10.1.2.3");
    NextExpectingMessage(kBadNick, kBadNickCaption);
    driver::SetItemText(m_dlg, IDC_NICK, L"Big Bob");
    NextExpectingExit();
    // New elements come first, in reverse order of creation; Share ahead of Settings.
    EXPECT_EQ(ReadFile("Zorvan.xml"),
              "<Zorvan><Share><Directory Virtual=\"Downloads\">\\downloads\\</Directory></Share>"
              "<Settings><LanguageFile>" +
                  m_install.Path() +
                  "\\russian.xml</LanguageFile>"
                  "<DownloadDirectory>\\downloads\\</DownloadDirectory><Description/>"
                  "<Nick>Big Bob</Nick></Settings></Zorvan>");
}

// The typed nick makes sure there is something to discard. Leaving this way still counts as
// success, with exit code 0, and the folder must hold nothing but Zorvan.xml.
TEST_F(SetupRun, EscapeLeavesTheFileAsItWas)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    driver::PressKey(m_dlg, VK_ESCAPE);
    const auto code = m_app->WaitForExit();
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(ReadFile("Zorvan.xml"), kZorvanXml);
    EXPECT_EQ(m_install.FileCount(), 1);
}

// Elements that exist, even empty, are filled where they stand, while missing ones are created in
// front of them: Nick and Server keep their places behind LanguageFile, DownloadDirectory and
// Description. Sharing is not ticked, so Share stays empty. The root is called Z, so the save
// cannot depend on its name.
TEST_F(SetupRun, EnterCommitsLikeNext)
{
    WriteFile("Zorvan.xml", "<Z><Settings><Nick/><Server/></Settings><Share/></Z>");
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    driver::SetItemText(m_dlg, IDC_IP, L"192.168.1.5");
    driver::SetCheck(m_dlg, IDC_USE_RUSSIAN, BST_UNCHECKED);
    driver::PressKey(m_dlg, VK_RETURN);
    const auto code = m_app->WaitForExit();
    ASSERT_TRUE(code);
    EXPECT_EQ(ReadFile("Zorvan.xml"),
              "<Z><Settings><LanguageFile>" + m_install.Path() +
                  "\\english.xml</LanguageFile>"
                  "<DownloadDirectory>\\downloads\\</DownloadDirectory><Description/>"
                  "<Nick>Bob</Nick><Server>192.168.1.5</Server></Settings><Share/></Z>");
}

TEST_F(SetupRun, FileHeldByAnotherProgramIsReportedAndTheRetryWritesOnce)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    driver::SetItemText(m_dlg, IDC_IP, L"10.1.2.3");
    driver::SetCheck(m_dlg, IDC_SHARE, BST_CHECKED);
    const std::wstring path = text::Utf8ToWide(m_install.PathOf("Zorvan.xml"));
    // Share mode 0 keeps other programs from opening the file until the handle is closed, so it
    // has to stay open until the message has been read and answered.
    HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const driver::MessageBoxInfo info = NextExpectingMessageBox();
    ::CloseHandle(held);
    EXPECT_NE(info.text.find(text::Utf8ToWide(m_install.PathOf("Zorvan.xml"))), std::wstring::npos)
        << "the message names the file";
    EXPECT_NE(info.text.find(L"открыт другой программой"), std::wstring::npos) << info.text;
    EXPECT_NE(info.text.find(L"нажмите кнопку ещё раз"), std::wstring::npos) << info.text;
    EXPECT_EQ(info.caption, L"Ошибка записи");
    EXPECT_EQ(ReadFile("Zorvan.xml"), kZorvanXml);
    // The count is taken after the failed save, so a temporary file it left behind would make it
    // 2.
    EXPECT_EQ(m_install.FileCount(), 1) << "no temporary file is left";

    // Nothing is typed again: the retry uses the values still in the window, now that the file is
    // free.
    NextExpectingExit();
    const std::string saved = ReadFile("Zorvan.xml");
    // The positions differ when there are two entries, as there would be if the retry added its
    // own to one kept from the failed attempt.
    EXPECT_EQ(saved.find("<Directory"), saved.rfind("<Directory")) << "one entry, not two";
    EXPECT_NE(saved.find("<Nick>Bob</Nick>"), std::string::npos);
}

// An administrator's unattended run writes what a person's run of the window writes.
TEST_F(SetupRun, ConsoleApplyWritesWhatTheWindowWrites)
{
    // Both runs use this same package, so its settings cannot cause a difference between them.
    WriteFile("tavik.xml", ReadSourceFile("examples/en/tavik.xml"));
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    driver::SetItemText(m_dlg, IDC_IP, L"10.1.2.3");
    driver::SetItemText(m_dlg, IDC_DOWNLOAD_DIR, L"D:\\Загрузки\\");
    driver::SetCheck(m_dlg, IDC_SHARE, BST_CHECKED);
    driver::SetCheck(m_dlg, IDC_USE_RUSSIAN, BST_CHECKED);
    NextExpectingExit();
    const std::string byWindow = ReadFile("Zorvan.xml");
    // Without this check, two runs that both changed nothing would compare equal and pass.
    ASSERT_NE(byWindow, kZorvanXml);

    // The console run must start from the original file too, not from what the window saved.
    WriteFile("Zorvan.xml", kZorvanXml);
    // The options repeat what was set in the window, one for each field and box. The folder's last
    // backslash comes before a space, not a quotation mark, so it stays an ordinary character of
    // that argument.
    const ConsoleRun run =
        RunConsole(TavikCliPath(),
                   L"apply --nick=Bob --ip=10.1.2.3 --folder=D:\\Загрузки\\ --share --language=ru",
                   text::Utf8ToWide(m_install.Path()));
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(ReadFile("Zorvan.xml"), byWindow);
}

} // namespace
