#include "../xml/XmlFixture.h"
#include "SetupValues.h"
#include "../common/KeptNodes.h"
#include "../common/Obstacles.h"
#include "../common/SourceFiles.h"
#include "../common/TempFolder.h"

#include "file/WholeFile.h"
#include "setup/ClientSettings.h"
#include "setup/GivenChoices.h"
#include "setup/Installation.h"
#include "setup/SetupConfig.h"
#include "setup/StartValues.h"
#include "text/Utf8.h"

namespace
{

struct Case
{
    const char* name;
    const char* document;
    const char* descriptionMode;
    const char* clientMode;
    int share;
    int russian;
    const char* expected; // the saved file
};

// The commit's values, by name.
ClientSettingsValues Values(const std::string& nick, const std::string& ip,
                            const std::string& descriptionMode, const std::string& clientMode,
                            const std::string& downloadDir, int share, int russian,
                            const std::string& installDir)
{
    ClientSettingsValues values;
    values.choices.nick = nick;
    values.choices.ip = ip;
    values.choices.downloadDir = downloadDir;
    values.choices.sharing = SharingOf(share);
    values.choices.language = LanguageOf(russian);
    values.descriptionMode = descriptionMode;
    values.clientMode = clientMode;
    values.installDir = installDir;
    return values;
}

class ApplyClientSettingsCases : public XmlFolderTest, public testing::WithParamInterface<Case>
{
};

const std::string kNick = "Bob", kIP = "10.1.2.3", kDir = "D:\\Down\\", kInstall = "C:\\Zorvan";

TEST_P(ApplyClientSettingsCases, Writes)
{
    const Case& c = GetParam();
    CXmlDocumentWrapper doc;
    LoadText(doc, c.document);
    const std::string mode = c.descriptionMode, clientMode = c.clientMode;
    const CommitResult result = CommitClientSettings(
        doc, Values(kNick, kIP, mode, clientMode, kDir, c.share, c.russian, kInstall));
    ASSERT_EQ(result.status, CommitSaved);
    EXPECT_EQ(ReadBytes("doc.xml"), c.expected);
}

// Every kind of change the commit makes is taken back exactly: after the
// roll-back the document saves as the file it was loaded from.
TEST_P(ApplyClientSettingsCases, RollsBackToTheLoadedDocument)
{
    const Case& c = GetParam();
    CXmlDocumentWrapper doc;
    LoadText(doc, c.document);
    const std::string mode = c.descriptionMode, clientMode = c.clientMode;
    {
        CXmlTransaction changes;
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
        ApplyClientSettings(
            root, settings,
            Values(kNick, kIP, mode, clientMode, kDir, c.share, c.russian, kInstall), changes);
        EXPECT_TRUE(changes.Rollback());
    }
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBytes("doc.xml"), c.document);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ApplyClientSettingsCases,
    testing::Values(
        Case{"AllPresentSegmServer",
             "<Z><Settings><Nick>a</Nick><Description>b</Description>"
             "<DownloadDirectory>c</DownloadDirectory><Server>d</Server>"
             "<LanguageFile>e</LanguageFile></Settings></Z>",
             "Segm", "", 0, 1,
             "<Z><Share/><Settings><Nick>Bob</Nick><Description>2</Description>"
             "<DownloadDirectory>D:\\Down\\</DownloadDirectory><Server>10.1.2.3</Server>"
             "<LanguageFile>C:\\Zorvan\\russian.xml</LanguageFile></Settings></Z>"},
        Case{"VkxWithoutExternalIpStoresNoAddress",
             "<Z><Share/><Settings><Nick>a</Nick><Server>old</Server></Settings></Z>", "IP", "VKX",
             0, 0,
             "<Z><Share/><Settings><LanguageFile>C:\\Zorvan\\english.xml</LanguageFile>"
             "<DownloadDirectory>D:\\Down\\</DownloadDirectory>"
             "<Description>10.1.2.3</Description><Nick>Bob</Nick><Server>old</Server>"
             "</Settings></Z>"},
        Case{"VkxWritesExternalIpOnly",
             "<Z><Share/><Settings><ExternalIp/><Server>old</Server></Settings></Z>", "x", "VKX", 0,
             0,
             "<Z><Share/><Settings><LanguageFile>C:\\Zorvan\\english.xml</LanguageFile>"
             "<DownloadDirectory>D:\\Down\\</DownloadDirectory><Description>x</Description>"
             "<Nick>Bob</Nick><ExternalIp>10.1.2.3</ExternalIp><Server>old</Server>"
             "</Settings></Z>"},
        Case{"LowerCaseVkxMeansServer",
             "<Z><Share/><Settings><ExternalIp>old</ExternalIp><Server/></Settings></Z>", "", "vkx",
             0, 0,
             "<Z><Share/><Settings><LanguageFile>C:\\Zorvan\\english.xml</LanguageFile>"
             "<DownloadDirectory>D:\\Down\\</DownloadDirectory><Description/>"
             "<Nick>Bob</Nick><ExternalIp>old</ExternalIp><Server>10.1.2.3</Server>"
             "</Settings></Z>"},
        Case{"EmptySettingsSharedRussian", "<Root><Settings/></Root>", "", "", 1, 1,
             "<Root><Share><Directory Virtual=\"Downloads\">D:\\Down\\</Directory></Share>"
             "<Settings><LanguageFile>C:\\Zorvan\\russian.xml</LanguageFile>"
             "<DownloadDirectory>D:\\Down\\</DownloadDirectory><Description/><Nick>Bob</Nick>"
             "</Settings></Root>"},
        Case{"OnlyTheFirstNickAndNewestDirectoryFirst",
             "<Z>\n <Settings>\n  <Nick>1</Nick><Nick>2</Nick>\n </Settings>\n"
             " <Share><Directory Virtual=\"Downloads\">D:\\Down\\</Directory></Share>\n</Z>",
             "Segm", "", 1, 0,
             "<Z>\n <Settings><LanguageFile>C:\\Zorvan\\english.xml</LanguageFile>"
             "<DownloadDirectory>D:\\Down\\</DownloadDirectory><Description>2</Description>\n"
             "  <Nick>Bob</Nick><Nick>2</Nick>\n </Settings>\n"
             " <Share><Directory Virtual=\"Downloads\">D:\\Down\\</Directory>"
             "<Directory Virtual=\"Downloads\">D:\\Down\\</Directory></Share>\n</Z>"},
        Case{"NickWithChildrenHoldsOnlyText",
             "<Z><Share><Directory>keep</Directory></Share><Settings><Nick>a<b/>c</Nick>"
             "</Settings></Z>",
             "", "", 0, 1,
             "<Z><Share><Directory>keep</Directory></Share><Settings>"
             "<LanguageFile>C:\\Zorvan\\russian.xml</LanguageFile>"
             "<DownloadDirectory>D:\\Down\\</DownloadDirectory><Description/>"
             "<Nick>Bob</Nick></Settings></Z>"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace

namespace
{

const char kSettings[] =
    "<Zorvan>\n  <Settings><Nick>old</Nick><Server>1.1.1.1</Server></Settings>\n"
    "  <Share><Directory Virtual=\"Downloads\">C:\\old\\</Directory></Share>\n"
    "</Zorvan>\n";
const char kCommitted[] =
    "<Zorvan>\n  <Settings><LanguageFile>C:\\Zorvan\\russian.xml</LanguageFile>"
    "<DownloadDirectory>D:\\Down\\</DownloadDirectory><Description/><Nick>Bob</Nick>"
    "<Server>10.1.2.3</Server></Settings>\n"
    "  <Share><Directory Virtual=\"Downloads\">D:\\Down\\</Directory>"
    "<Directory Virtual=\"Downloads\">C:\\old\\</Directory></Share>\n</Zorvan>\n";

class Commit : public XmlFolderTest
{
protected:
    CommitResult CommitTo(CXmlDocumentWrapper& doc, const std::string& nick = kNick)
    {
        const std::string none;
        return CommitClientSettings(doc, Values(nick, kIP, none, none, kDir, 1, 1, kInstall));
    }
};

// However the save fails, the failure names the system's cause, the file and
// its folder stay as they were, and the retry writes what one undisturbed
// commit writes (one Directory entry, not two).
const ObstacleCase kCommitObstacles[] = {
    {"ReadOnly", Put<CReadOnly>, ERROR_FILE_READ_ONLY, nullptr},
    {"HeldOpen", Hold<0>, ERROR_SHARING_VIOLATION, nullptr},
    {"FolderAway", Put<CFolderAway>, ERROR_PATH_NOT_FOUND, nullptr},
};

class CommitBlocked : public Commit, public testing::WithParamInterface<ObstacleCase>
{
};

TEST_P(CommitBlocked, NamesTheCauseLeavesTheFileAndTheRetryWritesOnce)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, kSettings, "Zorvan.xml");
    CommitResult failed;
    {
        const auto obstacle = GetParam().put(PathOf("Zorvan.xml"));
        failed = CommitTo(doc);
    }
    EXPECT_EQ(failed.status, CommitNotSaved);
    EXPECT_EQ(failed.saveError.failure, XmlSaveFailure::NotWritten);
    EXPECT_EQ(failed.saveError.systemError, GetParam().systemError);
    EXPECT_EQ(ReadBytes("Zorvan.xml"), kSettings);
    EXPECT_EQ(FileCount(), 1) << "no temporary file is left";

    EXPECT_EQ(CommitTo(doc).status, CommitSaved);
    EXPECT_EQ(ReadBytes("Zorvan.xml"), kCommitted);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, CommitBlocked, testing::ValuesIn(kCommitObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commit, ValueXmlCannotHoldIsRefusedBeforeAnyChange)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, kSettings, "Zorvan.xml");
    for (const std::string& nick :
         {std::string("a\x01b"), std::string("a\xEF\xBF\xBE"), std::string("a\0b", 3)})
    {
        const CommitResult refused = CommitTo(doc, nick);
        EXPECT_EQ(refused.status, CommitBadValue);
        EXPECT_EQ(refused.field, FieldNick);
    }
    EXPECT_EQ(ReadBytes("Zorvan.xml"), kSettings);
    EXPECT_EQ(CommitTo(doc).status, CommitSaved);
    EXPECT_EQ(ReadBytes("Zorvan.xml"), kCommitted);
}

TEST_F(Commit, NoSettingsChangesNothing)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<Zorvan><Deep><Settings/></Deep></Zorvan>", "Zorvan.xml");
    EXPECT_EQ(CommitTo(doc).status, CommitNoSettings);
    EXPECT_EQ(ReadBytes("Zorvan.xml"), "<Zorvan><Deep><Settings/></Deep></Zorvan>");
    EXPECT_EQ(FileCount(), 1);
}

// A change the DOM will not take back: the node it inserted is taken out
// behind the transaction's back, so that undoing the insertion fails.
XmlNodeRef InsertBeyondUndo(CXmlDocumentWrapper& doc, CXmlTransaction& changes)
{
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    XmlNodeRef inserted = changes.InsertChild(root, 0, "Share");
    XmlNodeRef removed;
    root.Get()->removeChild(inserted.Get(), &removed);
    return inserted;
}

using Restore = Commit;

TEST_F(Restore, ReadsTheFileAgainWhereTheDomWillNotUndo)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, kSettings, "Zorvan.xml");
    CXmlTransaction changes;
    InsertBeyondUndo(doc, changes);
    {
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
        changes.SetText(CXmlNodeWrapper(settings.FindChild("Nick"), TRUE), "changed");
    }
    ASSERT_TRUE(RestoreLoadedDocument(doc, changes));
    // The document is the file again: saved, it is the file byte for byte,
    // and a commit from here writes what a first one would.
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBytes("Zorvan.xml"), kSettings);
    EXPECT_EQ(CommitTo(doc).status, CommitSaved);
    EXPECT_EQ(ReadBytes("Zorvan.xml"), kCommitted);
}

TEST_F(Restore, WithoutTheFileTheDocumentIsLostAndNeverSaved)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, kSettings, "Zorvan.xml");
    CXmlTransaction changes;
    InsertBeyondUndo(doc, changes);
    ASSERT_TRUE(::DeleteFileW(text::Utf8ToWide(PathOf("Zorvan.xml")).c_str()));
    EXPECT_FALSE(RestoreLoadedDocument(doc, changes));
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(FileCount(), 0);
    // Every later attempt is told so, and writes nothing either.
    const CommitResult again = CommitTo(doc);
    EXPECT_EQ(again.status, CommitNotSaved);
    EXPECT_TRUE(again.documentLost);
    EXPECT_EQ(FileCount(), 0);
}

} // namespace

#include "setup/CommitMessages.h"

namespace
{

struct MessageCase
{
    const char* name;
    CommitResult result;
    const char* cause;
    bool asksToRetry;
    const char* caption;
};

class CommitFailureMessage : public testing::TestWithParam<MessageCase>
{
};

TEST_P(CommitFailureMessage, NamesTheCause)
{
    const MessageText message = DescribeCommitFailure(GetParam().result, "C:\\Z\\Zorvan.xml");
    EXPECT_NE(message.text.find(GetParam().cause), std::string::npos) << message.text;
    EXPECT_EQ(message.text.find("нажмите кнопку ещё раз") != std::string::npos,
              GetParam().asksToRetry)
        << message.text;
    EXPECT_EQ(message.caption, GetParam().caption);
}

CommitResult NotSaved(DWORD error)
{
    CommitResult result;
    result.status = CommitNotSaved;
    result.saveError = {XmlSaveFailure::NotWritten, S_OK, error};
    return result;
}

CommitResult NotSerialized(HRESULT status)
{
    CommitResult result;
    result.status = CommitNotSaved;
    result.saveError = {XmlSaveFailure::NotSerialized, status, ERROR_SUCCESS};
    return result;
}

CommitResult Status(CommitStatus status, ClientSettingsField field = FieldNone)
{
    CommitResult result;
    result.status = status;
    result.field = field;
    return result;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CommitFailureMessage,
    testing::Values(MessageCase{"ReadOnly", NotSaved(ERROR_FILE_READ_ONLY), "только для чтения",
                                true, "Ошибка записи"},
                    MessageCase{"HeldByAnotherProgram", NotSaved(ERROR_SHARING_VIOLATION),
                                "открыт другой программой", true, "Ошибка записи"},
                    MessageCase{"DiskFull", NotSaved(ERROR_DISK_FULL), "не хватает места", true,
                                "Ошибка записи"},
                    MessageCase{"FolderGone", NotSaved(ERROR_PATH_NOT_FOUND),
                                "Папки установки больше нет", false, "Ошибка записи"},
                    MessageCase{"NoRights", NotSaved(ERROR_ACCESS_DENIED), "Нет прав", false,
                                "Ошибка записи"},
                    MessageCase{"Link", NotSaved(ERROR_STOPPED_ON_SYMLINK),
                                "символическая ссылка", false, "Ошибка записи"},
                    MessageCase{"EncryptionLost", NotSaved(ERROR_ENCRYPTION_FAILED),
                                "зашифрован", false, "Ошибка записи"},
                    MessageCase{"NotXml", NotSerialized(E_FAIL), "в виде XML", false,
                                "Ошибка в файле настроек"},
                    MessageCase{"NoSettings", Status(CommitNoSettings), "нет раздела Settings",
                                false, "Ошибка в файле настроек"},
                    MessageCase{"BadNick", Status(CommitBadValue, FieldNick), "«ник»", true,
                                "Недопустимый символ"},
                    MessageCase{"BadFolder", Status(CommitBadValue, FieldDownloadDir),
                                "«папка для загрузок»", true, "Недопустимый символ"}),
    [](const auto& info) { return info.param.name; });

// Once the document could not be restored, nothing but starting again helps.
TEST(CommitFailureMessage, LostDocumentAsksForANewStartNotARetry)
{
    CommitResult result = NotSaved(ERROR_SHARING_VIOLATION);
    result.documentLost = true;
    const MessageText message = DescribeCommitFailure(result, "C:\\Z\\Zorvan.xml");
    EXPECT_NE(message.text.find("запустите её снова"), std::string::npos) << message.text;
    EXPECT_NE(message.text.find("C:\\Z\\Zorvan.xml"), std::string::npos);
    EXPECT_EQ(message.text.find("нажмите кнопку ещё раз"), std::string::npos) << message.text;
    EXPECT_EQ(message.text, DescribeLostDocument("C:\\Z\\Zorvan.xml").text);
}

// The package's words, as the start takes them from tavik.xml; the window
// shows the save failure in them (SaveFailureInThePackagesWords).
TEST_F(XmlFolderTest, NoSettingsIsToldInThePackagesWords)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, R"(<tavik><Interface>
  <NoSettings>The settings file has no Settings section.</NoSettings>
  <NoSettingsCaption>Settings file error</NoSettingsCaption>
</Interface></tavik>)");
    const SetupConfig config = ReadSetupConfig(doc);
    const StartValues start = MakeStartValues(&config, {});
    const MessageText message =
        DescribeCommitFailure(Status(CommitNoSettings), "C:\\Z\\Zorvan.xml", start.messages);
    EXPECT_EQ(message.text, "The settings file has no Settings section.\n\nC:\\Z\\Zorvan.xml");
    EXPECT_EQ(message.caption, "Settings file error");
}

TEST(CommitFailureMessage, UnknownCauseGivesTheSystemsWords)
{
    const MessageText message = DescribeCommitFailure(NotSaved(ERROR_INVALID_NAME), "Z.xml");
    EXPECT_NE(message.text.find("Z.xml"), std::string::npos);
    EXPECT_GT(message.text.size(), std::string("Z.xml").size() + 60) << message.text;
}

} // namespace

namespace
{

// A small drive that the test command maps into Wine when the machine lets it
// mount one (TAVIK_FULL_DISK names its root, e.g. T:\).
class FullDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t root[MAX_PATH] = {};
        if (!::GetEnvironmentVariableW(L"TAVIK_FULL_DISK", root, MAX_PATH))
            GTEST_SKIP() << "no small drive: the test command could not mount one here";
        m_folder = std::wstring(root) + L"tavik-full-disk";
        ::CreateDirectoryW(m_folder.c_str(), nullptr);
    }
    void TearDown() override
    {
        for (const wchar_t* name : {L"\\Zorvan.xml", L"\\filler.bin"})
            ::DeleteFileW((m_folder + name).c_str());
        ::RemoveDirectoryW(m_folder.c_str());
    }

    int FileCount() const
    {
        int count = 0;
        WIN32_FIND_DATAW data;
        HANDLE find = ::FindFirstFileW((m_folder + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return 0;
        do
            count += !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        while (::FindNextFileW(find, &data));
        ::FindClose(find);
        return count;
    }

    std::wstring m_folder;
};

TEST_F(FullDisk, SaveSaysSoLeavesTheFileAndTheRetrySucceedsOnceThereIsRoom)
{
    ULARGE_INTEGER free{};
    ASSERT_TRUE(::GetDiskFreeSpaceExW(m_folder.c_str(), &free, nullptr, nullptr));
    const size_t third = static_cast<size_t>(free.QuadPart / 3);
    const std::string settings = "<Zorvan><Settings><Nick>old</Nick></Settings><Share/><Pad>" +
                                 std::string(third, 'x') + "</Pad></Zorvan>";
    ASSERT_TRUE(WriteWholeFile(m_folder + L"\\Zorvan.xml", settings));
    // Another program fills the drive but for less than a second copy needs.
    ASSERT_TRUE(WriteWholeFile(m_folder + L"\\filler.bin", std::string(third + third / 2, '\0')));

    CXmlDocumentWrapper doc;
    ASSERT_TRUE(doc.Load(text::WideToUtf8(m_folder + L"\\Zorvan.xml")));
    const std::string none, nick = "Bob", ip = "10.1.2.3", dir = "D:\\", install = "C:\\Z";
    const ClientSettingsValues values = Values(nick, ip, none, none, dir, 1, 1, install);
    const CommitResult failed = CommitClientSettings(doc, values);
    EXPECT_EQ(failed.status, CommitNotSaved);
    EXPECT_TRUE(failed.saveError.systemError == ERROR_DISK_FULL ||
                failed.saveError.systemError == ERROR_HANDLE_DISK_FULL)
        << failed.saveError.systemError;
    EXPECT_NE(DescribeCommitFailure(failed, "Zorvan.xml").text.find("не хватает места"),
              std::string::npos);
    std::string after;
    ASSERT_TRUE(file::ReadWholeFile(m_folder + L"\\Zorvan.xml", after));
    EXPECT_EQ(after, settings);
    EXPECT_EQ(FileCount(), 2) << "the temporary file is gone";

    ASSERT_TRUE(::DeleteFileW((m_folder + L"\\filler.bin").c_str()));
    EXPECT_EQ(CommitClientSettings(doc, values).status, CommitSaved);
    ASSERT_TRUE(file::ReadWholeFile(m_folder + L"\\Zorvan.xml", after));
    EXPECT_EQ(after.find("<Directory"), after.rfind("<Directory")) << "one entry, not two";
    EXPECT_NE(after.find("<Nick>Bob</Nick>"), std::string::npos);
}

} // namespace

// The corpus: settings and setup files as machines produce them or as they
// break, each opened by the start-up both programs share and committed by
// the commit both share. Each file has one outcome; none may touch any file
// but the one a commit writes. The window shows each outcome once (CorpusTest).
namespace
{

enum class Outcome
{
    Fatal,        // Zorvan.xml is not loaded: the start-up message, exit code 1
    BuiltInTexts, // tavik.xml is refused: the built-in Russian texts
    Relabelled,   // tavik.xml is read: the file's caption
    Committed,    // the commit writes the values and keeps every other node
    Refused,      // the commit finds no Settings and writes nothing
};

struct CorpusCase
{
    const char* file;
    bool isSetup; // tavik.xml, else Zorvan.xml
    Outcome outcome;
};

void PrintTo(const CorpusCase& c, std::ostream* os)
{
    *os << c.file;
}

const char kShippedSettings[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<Zorvan>\n  <Settings>\n    <Nick>old</Nick>\n"
                                "    <Server>0.0.0.0</Server>\n  </Settings>\n  <Share/>\n"
                                "</Zorvan>\n";

class Corpus : public testing::TestWithParam<CorpusCase>
{
protected:
    Corpus() : m_install(testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    CTempFolder m_install;
};

TEST_P(Corpus, HasItsOutcomeAtTheStartAndTheCommit)
{
    const CorpusCase& c = GetParam();
    const std::string bytes = ReadSourceFile(std::string("tests/corpus/") + c.file);
    ASSERT_TRUE(!bytes.empty() || std::string(c.file).find("empty") != std::string::npos)
        << "corpus file missing: " << c.file;
    ASSERT_TRUE(m_install.Write("secret.txt", "SECRET"));
    ASSERT_TRUE(m_install.Write("Zorvan.xml", c.isSetup ? std::string(kShippedSettings) : bytes));
    if (c.isSetup)
    {
        ASSERT_TRUE(m_install.Write("tavik.xml", bytes));
    }
    const auto before = FolderFiles(m_install);

    CXmlDocumentWrapper settings, setup;
    const Installation installation = OpenInstallation(m_install.Path(), settings, setup);
    EXPECT_EQ(installation.SettingsLoaded(), c.outcome != Outcome::Fatal)
        << installation.settingsError.reason;
    if (c.isSetup)
    {
        EXPECT_EQ(installation.Configured(), c.outcome == Outcome::Relabelled)
            << installation.setupError.reason;
        if (c.outcome == Outcome::BuiltInTexts)
            EXPECT_EQ(installation.start.texts, BuiltInWindowTexts());
        else
            EXPECT_EQ(TextOf(installation.start.texts, "Caption"), "Установка Zorvan");
    }
    if (c.outcome == Outcome::Committed || c.outcome == Outcome::Refused)
    {
        GivenChoices given;
        given.nick = "Bob";
        given.ip = "10.1.2.3";
        const CommitResult result = CommitClientSettings(
            settings, CommitValues(installation, MergeChoices(installation.start.choices, given)));
        if (c.outcome == Outcome::Committed)
        {
            ASSERT_EQ(result.status, CommitSaved);
            ExpectCommitKeptEveryOtherNode(m_install, bytes, "Bob", "10.1.2.3");
            auto after = FolderFiles(m_install);
            EXPECT_NE(after["Zorvan.xml"], bytes);
            after["Zorvan.xml"] = bytes;
            EXPECT_EQ(after, before) << "another file was touched";
            return;
        }
        EXPECT_EQ(result.status, CommitNoSettings);
    }
    EXPECT_EQ(FolderFiles(m_install), before) << "a file was touched";
}

INSTANTIATE_TEST_SUITE_P(
    Files, Corpus,
    testing::Values(CorpusCase{"empty.xml", false, Outcome::Fatal},
                    CorpusCase{"bom-only.xml", false, Outcome::Fatal},
                    CorpusCase{"utf8-bom.xml", false, Outcome::Committed},
                    CorpusCase{"utf8-no-bom.xml", false, Outcome::Committed},
                    CorpusCase{"no-declaration.xml", false, Outcome::Committed},
                    CorpusCase{"utf16le.xml", false, Outcome::Committed},
                    CorpusCase{"utf16be.xml", false, Outcome::Committed},
                    CorpusCase{"windows-1251.xml", false, Outcome::Committed},
                    CorpusCase{"iso-8859-1.xml", false, Outcome::Committed},
                    CorpusCase{"crlf.xml", false, Outcome::Committed},
                    CorpusCase{"mixed-line-ends.xml", false, Outcome::Committed},
                    CorpusCase{"comments-and-pis.xml", false, Outcome::Committed},
                    CorpusCase{"cdata.xml", false, Outcome::Committed},
                    CorpusCase{"two-settings.xml", false, Outcome::Committed},
                    CorpusCase{"settings-too-deep.xml", false, Outcome::Refused},
                    CorpusCase{"root-only.xml", false, Outcome::Refused},
                    CorpusCase{"doctype-external-entity.xml", false, Outcome::Fatal},
                    CorpusCase{"entity-bomb.xml", false, Outcome::Fatal},
                    CorpusCase{"deep-nesting.xml", false, Outcome::Fatal},
                    CorpusCase{"truncated.xml", false, Outcome::Fatal},
                    CorpusCase{"zero-filled-tail.xml", false, Outcome::Fatal},
                    CorpusCase{"invalid-utf8.xml", false, Outcome::Fatal},
                    CorpusCase{"binary-garbage.xml", false, Outcome::Fatal},
                    CorpusCase{"setup-utf16le.xml", true, Outcome::Relabelled},
                    CorpusCase{"setup-windows-1251.xml", true, Outcome::Relabelled},
                    CorpusCase{"setup-crlf-bom.xml", true, Outcome::Relabelled},
                    CorpusCase{"setup-doctype.xml", true, Outcome::BuiltInTexts},
                    CorpusCase{"setup-truncated.xml", true, Outcome::BuiltInTexts},
                    CorpusCase{"setup-empty.xml", true, Outcome::BuiltInTexts},
                    CorpusCase{"setup-garbage.xml", true, Outcome::BuiltInTexts}),
    [](const auto& info)
    {
        std::string name = info.param.file;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
