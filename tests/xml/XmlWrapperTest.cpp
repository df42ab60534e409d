#include "../common/TestDocuments.h"
#include "XmlFixture.h"

#include "text/Utf8.h"

#include <windows.h>

#include <chrono>

namespace
{

std::string NameOf(IXMLDOMNode* node)
{
    xml::CBstr name;
    EXPECT_EQ(node->get_nodeName(name.Receive()), S_OK);
    return text::WideToUtf8(name.View());
}

HRESULT StatusOf(void (*action)(const CXmlNodeWrapper&))
{
    CXmlNodeWrapper empty(nullptr, TRUE);
    try
    {
        action(empty);
    }
    catch (const _com_error& e)
    {
        return e.Error();
    }
    return S_OK;
}

using XmlWrapperTest = XmlFolderTest;

TEST_F(XmlWrapperTest, EmptyWrapperAnswersWithoutTheDom)
{
    CXmlNodeWrapper empty(nullptr, TRUE);
    EXPECT_FALSE(empty.HasNode());
    EXPECT_FALSE(empty.FindChild("Settings"));
    EXPECT_FALSE(empty.GetChild(0));
    EXPECT_EQ(empty.GetText(), "");
    empty.SetText("ignored");
    EXPECT_EQ(StatusOf([](const CXmlNodeWrapper& w) { w.InsertChild(0, "Nick"); }), E_POINTER);
    EXPECT_EQ(StatusOf([](const CXmlNodeWrapper& w) { w.SetAttribute("Virtual", "Downloads"); }),
              E_POINTER);
}

TEST_F(XmlWrapperTest, DocumentThatWasNotLoaded)
{
    CXmlDocumentWrapper doc;
    ASSERT_TRUE(doc.HasDocument());
    EXPECT_FALSE(doc.GetRootNode());
    EXPECT_FALSE(doc.Save());
    EXPECT_FALSE(doc.Load(PathOf("missing.xml")));
    WriteBytes("broken.xml", "<a><b></a>");
    EXPECT_FALSE(doc.Load(PathOf("broken.xml")));
    WriteBytes("empty.xml", "");
    EXPECT_FALSE(doc.Load(PathOf("empty.xml")));
}

TEST_F(XmlWrapperTest, FindChildTakesTheFirstDirectChildElementByExactName)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<r><!--Nick--><nick>0</nick><Nick>1</Nick><Nick>2</Nick>"
                  "<Deep><Settings>x</Settings></Deep></r>");
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper nick(root.FindChild("Nick"), TRUE);
    EXPECT_EQ(nick.GetText(), "1");
    EXPECT_FALSE(root.FindChild("Settings"));
    EXPECT_FALSE(root.FindChild("NICK"));
    EXPECT_FALSE(root.FindChild("a b")); // not a name: no node, no exception
}

TEST_F(XmlWrapperTest, InsertChildAtZeroGoesBeforeAnyFirstNode)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<r>\n  <a/><e/></r>");
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    XmlNodeRef inserted = root.InsertChild(0, "Nick");
    ASSERT_TRUE(inserted);
    EXPECT_EQ(NameOf(inserted.Get()), "Nick");
    EXPECT_EQ(NameOf(root.GetChild(0).Get()), "Nick");
    EXPECT_EQ(NameOf(root.GetChild(1).Get()), "#text");

    CXmlNodeWrapper empty(root.FindChild("e"), TRUE);
    XmlNodeRef only = empty.InsertChild(0, "Share");
    EXPECT_EQ(NameOf(only.Get()), "Share");
    EXPECT_EQ(NameOf(empty.GetChild(0).Get()), "Share");
    EXPECT_FALSE(empty.GetChild(1));
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBytes("doc.xml"), "<r><Nick/>\n  <a/><e><Share/></e></r>");
}

TEST_F(XmlWrapperTest, SetTextReplacesTheWholeContent)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<r><Nick>a<b>c</b>d</Nick></r>");
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper nick(root.FindChild("Nick"), TRUE);
    nick.SetText("Bob & <Ann> Ёж");
    EXPECT_EQ(nick.GetText(), "Bob & <Ann> Ёж");
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBytes("doc.xml"), "<r><Nick>Bob &amp; &lt;Ann&gt; Ёж</Nick></r>");
}

TEST_F(XmlWrapperTest, SetAttributeReplacesOneOfTheSameName)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<r><Directory Virtual=\"Old\">x</Directory></r>");
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper dir(root.FindChild("Directory"), TRUE);
    dir.SetAttribute("Virtual", "Downloads");
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBytes("doc.xml"), "<r><Directory Virtual=\"Downloads\">x</Directory></r>");
}

TEST_F(XmlWrapperTest, ReferenceCounts)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<r><a/></r>");
    XmlNodeRef node = doc.GetRootNode();
    const ULONG base = RefCount(node.Get());
    {
        CXmlNodeWrapper wrapper(node, TRUE);
        EXPECT_EQ(RefCount(node.Get()), base + 1);
        wrapper.Assign(node); // the node it already holds
        EXPECT_EQ(RefCount(node.Get()), base + 1);
        wrapper.Assign(nullptr);
        EXPECT_EQ(RefCount(node.Get()), base);
        wrapper.Assign(node);
    }
    EXPECT_EQ(RefCount(node.Get()), base);
    {
        CXmlNodeWrapper keeper(node, FALSE);
    }
    EXPECT_EQ(RefCount(node.Get()), base + 1); // kept on purpose
    node->Release();
}

TEST_F(XmlWrapperTest, LoadsFromAPathThatLooksLikeAnEscape)
{
    const std::string folder = m_folder + "\\Setup%20Files Путь";
    ASSERT_TRUE(::CreateDirectoryW(text::Utf8ToWide(folder).c_str(), nullptr));
    WriteBytes("Setup%20Files Путь\\Zorvan.xml", "<r><Nick>a</Nick></r>");
    CXmlDocumentWrapper doc;
    ASSERT_TRUE(doc.Load(folder + "\\Zorvan.xml"));
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper(root.FindChild("Nick"), TRUE).SetText("b");
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(ReadBytes("Setup%20Files Путь\\Zorvan.xml"), "<r><Nick>b</Nick></r>");
}

TEST_F(XmlWrapperTest, EntityExpansionBombIsRefusedQuickly)
{
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        text += "<!ENTITY a" + std::to_string(i) + " \"" +
                [&]
        {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&a" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    text += "]><r>&a9;</r>";
    WriteBytes("bomb.xml", text);
    CXmlDocumentWrapper doc;
    const auto start = std::chrono::steady_clock::now();
    XmlLoadError error;
    EXPECT_FALSE(doc.TryLoad(PathOf("bomb.xml"), &error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(error.failure, XmlLoadFailure::HasDtd);
    EXPECT_FALSE(doc.HasFile());
}

TEST_F(XmlWrapperTest, VeryDeepNestingIsRefusedAsTooDeep)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    for (int i = 0; i < 100000; ++i)
        text += "</a>";
    WriteBytes("deep.xml", text);
    CXmlDocumentWrapper doc;
    XmlLoadError error;
    EXPECT_FALSE(doc.TryLoad(PathOf("deep.xml"), &error));
    EXPECT_EQ(error.failure, XmlLoadFailure::TooDeep);
    EXPECT_FALSE(doc.HasFile());
}

} // namespace

namespace
{

TEST_F(XmlWrapperTest, StaleTemporaryFilesOfThisFileGoAtTheNextSave)
{
    CXmlDocumentWrapper doc;
    LoadText(doc, "<r/>", "Zorvan.xml");
    const std::string killed = SaveFileName(0x0badf00d, 0x01d9a0b1c2d3e4f5ULL);
    WriteBytes(killed, "left by a killed save");
    WriteBytes("Zorvan.xml.notours!.tmp", "someone else's");
    WriteBytes("Other.xml" + killed.substr(std::string("Zorvan.xml").size()), "another file's");
    ASSERT_TRUE(doc.Save());
    EXPECT_FALSE(m_temp.Exists(killed));
    EXPECT_TRUE(m_temp.Exists("Zorvan.xml.notours!.tmp"));
    EXPECT_EQ(FileCount(), 3);
}

} // namespace
