// The window on one file of the corpus per outcome: what it shows for it.
// Every file's outcome, by the start-up and the commit the window shares with
// apply, is in the xml tests' corpus table (Corpus.HasItsOutcomeAtTheStartAndTheCommit).
// No case may hang, crash, or touch any file but the one a commit writes.
#include "Accessible.h"
#include "SetupRunFixture.h"

#include "../common/KeptNodes.h"
#include "resource.h"
#include "text/Utf8.h"

namespace
{

class Corpus : public SetupRun
{
protected:
    // Puts the corpus file in the installation folder beside a file no run
    // may touch, and remembers every file's bytes.
    void Place(const std::string& file, bool isSetup)
    {
        m_bytes = ReadSourceFile("tests/corpus/" + file);
        ASSERT_TRUE(!m_bytes.empty() || file.find("empty") != std::string::npos)
            << "corpus file missing: " << file;
        WriteFile("secret.txt", "SECRET");
        WriteFile("Zorvan.xml", isSetup ? std::string(kZorvanXml) : m_bytes);
        if (isSetup)
            WriteFile("tavik.xml", m_bytes);
        m_before = FolderFiles(m_install);
    }

    void Leave()
    {
        driver::PressKey(m_dlg, VK_ESCAPE);
        const auto code = m_app->WaitForExit();
        ASSERT_TRUE(code) << "the program did not end";
        EXPECT_EQ(*code, 0u);
    }

    void ExpectNothingTouched() const
    {
        EXPECT_EQ(FolderFiles(m_install), m_before) << "a file was touched";
    }

    std::string m_bytes;
    std::map<std::string, std::string> m_before;
};

TEST_F(Corpus, FatalEndsWithTheStartUpMessageAndExitCodeOne)
{
    Place("empty.xml", false);
    Launch();
    HWND box = m_app->WaitForMessageBox();
    ASSERT_TRUE(box) << "no start-up message";
    const driver::MessageBoxInfo info = driver::ReadMessageBox(box);
    EXPECT_EQ(info.text, L"Немогу открыть файл с настройками. кривая сборка установщика?");
    EXPECT_EQ(info.caption, L"Ошибка доступа");
    driver::Answer(box, IDOK);
    const auto code = m_app->WaitForExit();
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 1u);
    ExpectNothingTouched();
}

TEST_F(Corpus, RefusedSetupFileGivesTheBuiltInTexts)
{
    Place("setup-doctype.xml", true);
    Start();
    ASSERT_TRUE(m_dlg);
    EXPECT_EQ(driver::Text(m_dlg), L"Настройки Клиента");
    EXPECT_EQ(driver::ReadAccessible(::GetDlgItem(m_dlg, IDC_HEADER_FRAME)).name,
              L"Необходимые настройки для работы Zorvan\n"
              L"Пожалуйста, введите данные, необходимые для корректной работы программы");
    Leave();
    ExpectNothingTouched();
}

TEST_F(Corpus, SetupFileRelabelsTheWindow)
{
    Place("setup-utf16le.xml", true);
    Start();
    ASSERT_TRUE(m_dlg);
    EXPECT_EQ(driver::Text(m_dlg), L"Установка Zorvan");
    Leave();
    ExpectNothingTouched();
}

TEST_F(Corpus, NoSettingsIsToldAndNothingIsWritten)
{
    Place("root-only.xml", false);
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    NextExpectingMessage(L"В файле настроек нет раздела Settings, поэтому записать настройки "
                         L"некуда. Кривая сборка установщика?\n\n" +
                             text::Utf8ToWide(m_install.PathOf("Zorvan.xml")),
                         L"Ошибка в файле настроек");
    Leave();
    ExpectNothingTouched();
}

TEST_F(Corpus, CommitKeepsEveryOtherNodeAndTheFilesForm)
{
    Place("windows-1251.xml", false);
    Start();
    ASSERT_TRUE(m_dlg);
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    driver::SetItemText(m_dlg, IDC_IP, L"10.1.2.3");
    NextExpectingExit();
    ExpectCommitKeptEveryOtherNode(m_install, m_bytes, "Bob", "10.1.2.3");
    auto after = FolderFiles(m_install);
    EXPECT_NE(after["Zorvan.xml"], m_bytes);
    after["Zorvan.xml"] = m_bytes;
    EXPECT_EQ(after, m_before) << "another file was touched";
}

} // namespace
