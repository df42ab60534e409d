#include "XmlFixture.h"
#include "../common/Obstacles.h"

#include "text/Utf8.h"

#include <windows.h>

#include <memory>

namespace
{

struct RoundTrip
{
    const char* name;
    std::string original;
    std::string expected; // after Nick's text became "Bob"
};

class XmlRoundTrip : public XmlFolderTest, public testing::WithParamInterface<RoundTrip>
{
};

// Only the written element changes: everything else comes back byte for byte.
TEST_P(XmlRoundTrip, SavesOnlyTheChange)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, GetParam().original, "Zorvan.xml");
    {
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
        CXmlNodeWrapper nick(settings.FindChild("Nick"), TRUE);
        nick.SetText("Bob");
    }
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBytes("Zorvan.xml"), GetParam().expected);

    CXmlDocumentWrapper again;
    ASSERT_TRUE(again.Load(PathOf("Zorvan.xml")));
    CXmlNodeWrapper root(again.GetRootNode(), TRUE);
    CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
    EXPECT_EQ(CXmlNodeWrapper(settings.FindChild("Nick"), TRUE).GetText(), "Bob");
}

const char kDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

INSTANTIATE_TEST_SUITE_P(
    Files, XmlRoundTrip,
    testing::Values(
        RoundTrip{"CommentsAndOddIndentation",
                  std::string(kDecl) +
                      "<!-- client settings -->\n<Zorvan>\n\t<Settings>\n"
                      "      <Nick>old</Nick>   <!-- the user's -->\n"
                      "\t\t<Server>1.2.3.4</Server>\n\t</Settings>\n<?client keep?>\n</Zorvan>\n",
                  std::string(kDecl) +
                      "<!-- client settings -->\n<Zorvan>\n\t<Settings>\n"
                      "      <Nick>Bob</Nick>   <!-- the user's -->\n"
                      "\t\t<Server>1.2.3.4</Server>\n\t</Settings>\n<?client keep?>\n</Zorvan>\n"},
        RoundTrip{"CrLfLineEnds",
                  std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Zorvan>\r\n"
                              "  <Settings>\r\n    <Nick>old</Nick>\r\n  </Settings>\r\n"
                              "</Zorvan>\r\n"),
                  std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Zorvan>\r\n"
                              "  <Settings>\r\n    <Nick>Bob</Nick>\r\n  </Settings>\r\n"
                              "</Zorvan>\r\n")},
        RoundTrip{"ByteOrderMark",
                  "\xEF\xBB\xBF" + std::string(kDecl) +
                      "<Zorvan><Settings><Nick>Ёжик</Nick><Path>C:\\Загрузки\\</Path>"
                      "</Settings></Zorvan>\n",
                  "\xEF\xBB\xBF" + std::string(kDecl) +
                      "<Zorvan><Settings><Nick>Bob</Nick><Path>C:\\Загрузки\\</Path>"
                      "</Settings></Zorvan>\n"}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

using XmlSaveTest = XmlFolderTest;

struct Windows1251Text
{
    const char* name;
    std::string bytes; // in Windows-1251
    std::string text;  // the same, in UTF-8
    const char* eol = "\r\n"; // the file's line ends
};

class Windows1251FileText : public XmlFolderTest,
                            public testing::WithParamInterface<Windows1251Text>
{
};

// However the DOM writes a file that names windows-1251 (in that encoding, or
// in UTF-8 and relabelled), it reads back with the same text, also where the
// Windows-1251 bytes happen to be valid UTF-8 as well.
TEST_P(Windows1251FileText, ReadsBackTheSame)
{
    CXmlDocumentWrapper doc;
    LoadText(doc,
             "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + std::string(GetParam().eol) +
                 "<Zorvan><Settings><Nick>old</Nick><Path>" + GetParam().bytes +
                 "</Path></Settings></Zorvan>" + GetParam().eol,
             "Zorvan.xml");
    {
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
        ASSERT_EQ(CXmlNodeWrapper(settings.FindChild("Path"), TRUE).GetText(), GetParam().text);
        CXmlNodeWrapper(settings.FindChild("Nick"), TRUE).SetText("Bob");
    }
    ASSERT_TRUE(doc.Save());

    CXmlDocumentWrapper again;
    ASSERT_TRUE(again.Load(PathOf("Zorvan.xml"))) << ReadBytes("Zorvan.xml");
    CXmlNodeWrapper root(again.GetRootNode(), TRUE);
    CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
    EXPECT_EQ(CXmlNodeWrapper(settings.FindChild("Path"), TRUE).GetText(), GetParam().text)
        << ReadBytes("Zorvan.xml");
    EXPECT_EQ(CXmlNodeWrapper(settings.FindChild("Nick"), TRUE).GetText(), "Bob");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Windows1251FileText,
    testing::Values(Windows1251Text{"NotUtf8", "C:\\\xC7\xE0\xE3\xF0\xF3\xE7\xEA\xE8\\",
                                    "C:\\Загрузки\\"},
                    Windows1251Text{"LineFeeds", "C:\\\xC7\xE0\xE3\xF0\xF3\xE7\xEA\xE8\\",
                                    "C:\\Загрузки\\", "\n"},
                    // A capital letter before Ё or №: lead and continuation bytes.
                    Windows1251Text{"CapitalBeforeYo", "\xC4\xA8", "ДЁ"},
                    Windows1251Text{"CapitalBeforeNumero", "\xD2\xB9 5", "Т№ 5"}),
    [](const testing::TestParamInfo<Windows1251Text>& info) { return info.param.name; });

// Each way a save can fail leaves the original byte for byte, its attributes
// as they were, and no stray file.
class XmlSaveFailure : public XmlFolderTest
{
protected:
    const std::string m_original = "<Zorvan><Settings><Nick>old</Nick></Settings></Zorvan>";
};

const ObstacleCase kSaveObstacles[] = {
    {"ReadOnly", Put<CReadOnly>, 0, nullptr},
    // Another program holds the file and shares nothing.
    {"HeldOpenWithoutSharing", Hold<0>, 0, nullptr},
};

class XmlSaveBlocked : public XmlSaveFailure, public testing::WithParamInterface<ObstacleCase>
{
};

TEST_P(XmlSaveBlocked, LeavesTheFile)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, m_original, "Zorvan.xml");
    {
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
        CXmlNodeWrapper(settings.FindChild("Nick"), TRUE).SetText("Bob");
    }
    const std::wstring path = text::Utf8ToWide(PathOf("Zorvan.xml"));
    {
        const auto obstacle = GetParam().put(PathOf("Zorvan.xml"));
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        EXPECT_FALSE(doc.Save());
        EXPECT_EQ(::GetFileAttributesW(path.c_str()), attributes);
    }
    EXPECT_EQ(ReadBytes("Zorvan.xml"), m_original);
    EXPECT_EQ(FileCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, XmlSaveBlocked, testing::ValuesIn(kSaveObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlSaveFailure, FolderGone)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, m_original, "Zorvan.xml");
    {
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper(root.FindChild("Settings"), TRUE).SetText("x");
    }
    EXPECT_FALSE(doc.Save(m_folder + "\\no such folder\\Zorvan.xml"));
    EXPECT_EQ(ReadBytes("Zorvan.xml"), m_original);
}

TEST_F(XmlSaveTest, KeepsHiddenAttribute)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<r/>", "Zorvan.xml");
    const std::wstring path = text::Utf8ToWide(PathOf("Zorvan.xml"));
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(doc.Save());
    EXPECT_TRUE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

} // namespace
