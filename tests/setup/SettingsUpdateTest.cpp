// Changing some values of a loaded settings document: every kind of change
// set makes is taken back exactly, removals of shared entries with their
// indentation included, so that a failed save leaves the document as the
// file it was loaded from.
#include "../xml/XmlFixture.h"

#include "setup/SettingsUpdate.h"

namespace
{

const char kShared[] = "<?xml version=\"1.0\"?>\n<Zorvan>\n"
                       "  <Settings>\n    <Nick>ann</Nick>\n"
                       "    <DownloadDirectory>D:\\dl\\</DownloadDirectory>\n"
                       "    <Server>1.2.3.4</Server>\n  </Settings>\n"
                       "  <Share>\n    <!-- mine -->\n"
                       "    <Directory Virtual=\"Downloads\">D:\\dl\\</Directory>\n"
                       "    <Directory Virtual=\"Downloads\">E:\\other\\</Directory>\n"
                       "  </Share>\n</Zorvan>\n";
const char kBare[] = "<Zorvan><Settings/></Zorvan>";

struct UpdateCase
{
    const char* name;
    const char* document;
    SettingsUpdate update;
    size_t changes; // how many the update makes
};

void PrintTo(const UpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsUpdateCases : public XmlFolderTest, public testing::WithParamInterface<UpdateCase>
{
};

SettingsUpdate Update(std::optional<std::string> nick, std::optional<std::string> folder,
                      std::optional<DownloadSharing> sharing)
{
    SettingsUpdate update;
    update.nick = std::move(nick);
    update.downloadDir = std::move(folder);
    update.sharing = sharing;
    update.address = "5.6.7.8";
    update.addressElement = "Server";
    update.languageFile = "C:\\Zorvan\\english.xml";
    return update;
}

TEST_P(SettingsUpdateCases, RollsBackToTheLoadedDocument)
{
    const UpdateCase& c = GetParam();
    CXmlDocumentWrapper doc;
    LoadText(doc, c.document);
    {
        CXmlTransaction changes;
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
        EXPECT_EQ(UpdateSettings(root, settings, c.update, changes).size(), c.changes);
        EXPECT_TRUE(changes.Rollback());
    }
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBytes("doc.xml"), c.document);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, SettingsUpdateCases,
    testing::Values(
        // Nick, Server, LanguageFile; the entry removed with its line.
        UpdateCase{"Unshared", kShared, Update("bob", std::nullopt, DownloadSharing::Off), 4},
        // The entry's text changed as the folder moves.
        UpdateCase{"Moved", kShared, Update(std::nullopt, "F:\\new\\", DownloadSharing::On), 4},
        // The old entry dropped: the new folder is shared already.
        UpdateCase{"MovedOntoShared", kShared, Update(std::nullopt, "E:\\other\\", std::nullopt),
                   4},
        // Elements and Share created.
        UpdateCase{"Created", kBare, Update("bob", "F:\\new\\", DownloadSharing::On), 5}),
    [](const auto& info) { return info.param.name; });

} // namespace
