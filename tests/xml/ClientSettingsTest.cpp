/*
 * Runs ApplyClientSettings on small documents and compares the saved file with the expected text.
 * Each Case supplies the document, the modes and the flags, while the nick, address and folders
 * are fixed in the test body and recur in the expected texts.
 */
#include "XmlFixture.h"

#include "setup/ClientSettings.h"
#include "text/Utf8.h"

namespace
{

struct Case
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* document;
    // "Segm" is stored as "2" and "IP" as the address; "x" and "" are stored as they are.
    const char* descriptionMode;
    // "VKX" in capitals sends the address to ExternalIp; "" and "vkx" send it to Server. Neither
    // element is added when absent: with "VKX" and no ExternalIp, Server keeps "old" and the
    // address is not stored there.
    const char* clientMode;
    // With 1 a Directory for the download folder is put first in Share, even if an equal one is
    // there. With 0 the entries stay, but a missing Share is still created.
    int share;
    // Chooses russian.xml for 1 and english.xml for 0.
    int russian;
    const char* expected; // the saved file
};

class ApplyClientSettingsCases : public XmlFolderTest, public testing::WithParamInterface<Case>
{
};

TEST_P(ApplyClientSettingsCases, Writes)
{
    const Case& c = GetParam();
    CXmlDocumentWrapper doc;
    LoadText(doc, c.document);
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
    ASSERT_TRUE(settings.HasNode());
    // The download folder is stored with its final backslash; the install folder has none, and one
    // is put before the language file's name.
    const std::string nick = "Bob", ip = "10.1.2.3", dir = "D:\\Down\\", install = "C:\\Zorvan";
    const std::string mode = c.descriptionMode, clientMode = c.clientMode;
    // The root is needed beside Settings because Share is a child of the root.
    ApplyClientSettings(root, settings,
                        {nick, ip, mode, clientMode, dir, c.share, c.russian, install});
    ASSERT_TRUE(doc.Save());
    // The comparison is byte for byte, so the order of elements and the white space between them
    // count too.
    EXPECT_EQ(ReadBytes("doc.xml"), c.expected);
}

// Elements already present keep their place and get new text; missing ones go to the front of
// Settings. With all four missing the result reads LanguageFile, DownloadDirectory, Description,
// Nick, so a change in the order of insertion shows up here. Of two Nick elements only the first
// changes, and one with child elements ends up holding just the text.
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
