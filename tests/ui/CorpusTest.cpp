// The whole program on settings and setup files as machines produce them or
// as they break. Each file has one outcome; no case may hang, crash, or touch
// any file but the one a commit writes.
#include "SetupRunFixture.h"

#include "resource.h"
#include "text/Utf8.h"
#include "xml/FileForm.h"
#include "xml/XmlNodeWrapper.h"

#include <map>

namespace
{

enum class Outcome
{
    Fatal,        // the start-up message, exit code 1
    BuiltInTexts, // the window with its built-in Russian texts
    Relabelled,   // the window with the file's caption
    Committed,    // Next writes the values and keeps every other node
    Refused,      // Next gives a message and writes nothing
};

struct CorpusCase
{
    const char* file;
    bool isSetup; // tavik.xml, else Zorvan.xml
    Outcome outcome;
};

using NodeRef = XmlNodeRef;

std::wstring Value(IXMLDOMNode* node)
{
    VARIANT v;
    ::VariantInit(&v);
    node->get_nodeValue(&v);
    std::wstring value = V_VT(&v) == VT_BSTR && V_BSTR(&v) ? V_BSTR(&v) : L"";
    ::VariantClear(&v);
    return value;
}

std::wstring Name(IXMLDOMNode* node)
{
    BSTR name = nullptr;
    node->get_nodeName(&name);
    std::wstring result = name ? name : L"";
    ::SysFreeString(name);
    return result;
}

std::wstring Attributes(IXMLDOMNode* node)
{
    xml::ComPtr<IXMLDOMNamedNodeMap> map;
    std::wstring all;
    if (FAILED(node->get_attributes(&map)) || !map)
        return all;
    long count = 0;
    map->get_length(&count);
    for (long i = 0; i < count; ++i)
    {
        NodeRef attribute;
        map->get_item(i, &attribute);
        if (attribute)
            all += Name(attribute.Get()) + L"=" + Value(attribute.Get()) + L";";
    }
    return all;
}

std::vector<NodeRef> Children(IXMLDOMNode* node)
{
    std::vector<NodeRef> children;
    NodeRef child;
    node->get_firstChild(&child);
    while (child)
    {
        children.push_back(child);
        NodeRef next;
        child->get_nextSibling(&next);
        child = next;
    }
    return children;
}

// Compares two trees node by node; the contents of the elements the commit
// writes (inside the first Settings) are not compared.
void ExpectSameNodes(IXMLDOMNode* was, IXMLDOMNode* is, bool inFirstSettings, bool& seenSettings,
                     const std::wstring& where)
{
    DOMNodeType wasType = NODE_INVALID, isType = NODE_INVALID;
    was->get_nodeType(&wasType);
    is->get_nodeType(&isType);
    ASSERT_EQ(wasType, isType) << where;
    const std::wstring name = Name(was);
    ASSERT_EQ(name, Name(is)) << where;
    if (wasType != NODE_ELEMENT && wasType != NODE_DOCUMENT)
    {
        std::wstring expected = Value(was);
        // The DOM writes UTF-8 whatever the file was in, and the declaration says so.
        const size_t encoding = expected.find(L"encoding=\"");
        if (wasType == NODE_PROCESSING_INSTRUCTION && name == L"xml" &&
            encoding != std::wstring::npos)
        {
            const size_t start = encoding + 10;
            expected.replace(start, expected.find(L'"', start) - start, L"UTF-8");
        }
        EXPECT_EQ(Value(is), expected) << where;
        return;
    }
    EXPECT_EQ(Attributes(was), Attributes(is)) << where;
    static const std::wstring written[] = {L"Nick", L"Description", L"DownloadDirectory", L"Server",
                                           L"LanguageFile"};
    if (inFirstSettings &&
        std::find(std::begin(written), std::end(written), name) != std::end(written))
        return;
    bool childInSettings = false;
    if (wasType == NODE_ELEMENT && name == L"Settings" && !seenSettings && !inFirstSettings)
    {
        seenSettings = childInSettings = true;
    }
    const std::vector<NodeRef> a = Children(was), b = Children(is);
    ASSERT_EQ(a.size(), b.size()) << where << "/" << name;
    for (size_t i = 0; i < a.size(); ++i)
        ExpectSameNodes(a[i].Get(), b[i].Get(), childInSettings, seenSettings, where + L"/" + name);
}

XmlNodeRef DocumentNode(CXmlDocumentWrapper& doc)
{
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    xml::ComPtr<IXMLDOMDocument> owner;
    root.Get()->get_ownerDocument(&owner);
    XmlNodeRef node;
    owner.As(&node);
    return node;
}

class Corpus : public SetupRun, public testing::WithParamInterface<CorpusCase>
{
protected:
    // Every file of the installation folder with its bytes.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        WIN32_FIND_DATAW data;
        HANDLE find = ::FindFirstFileW(text::Utf8ToWide(m_install.Path() + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return files;
        do
        {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            {
                const std::string name = text::WideToUtf8(data.cFileName);
                files[name] = ReadFile(name);
            }
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
        return files;
    }

    void Leave()
    {
        driver::PressKey(m_dlg, VK_ESCAPE);
        const auto code = m_app->WaitForExit();
        ASSERT_TRUE(code) << "the program did not end";
        EXPECT_EQ(*code, 0u);
    }

    void ExpectCommitKeepsEveryOtherNode(const std::string& before)
    {
        CXmlDocumentWrapper was, is;
        WriteFile("original.xml", before);
        ASSERT_TRUE(was.Load(m_install.PathOf("original.xml")));
        ASSERT_TRUE(is.Load(m_install.PathOf("Zorvan.xml"))) << "the saved file does not load";
        bool seen = false;
        ExpectSameNodes(DocumentNode(was).Get(), DocumentNode(is).Get(), false, seen, L"");
        CXmlNodeWrapper root(is.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
        EXPECT_EQ(CXmlNodeWrapper(settings.FindChild("Nick"), TRUE).GetText(), "Bob");
        EXPECT_EQ(CXmlNodeWrapper(settings.FindChild("Server"), TRUE).GetText(), "10.1.2.3");
        ::DeleteFileW(text::Utf8ToWide(m_install.PathOf("original.xml")).c_str());

        // The file keeps its byte order mark and line ends (UTF-16 is the DOM's own).
        const std::string after = ReadFile("Zorvan.xml");
        if (before.rfind("\xFF\xFE", 0) != 0 && before.rfind("\xFE\xFF", 0) != 0)
        {
            const xml::FileForm a = xml::DetectFileForm(before), b = xml::DetectFileForm(after);
            EXPECT_EQ(a.byteOrderMark, b.byteOrderMark);
            EXPECT_EQ(a.crlf, b.crlf);
            EXPECT_EQ(a.finalNewline, b.finalNewline);
        }
    }
};

TEST_P(Corpus, HasItsOutcome)
{
    const CorpusCase& c = GetParam();
    const std::string bytes = ReadSourceFile(std::string("tests/corpus/") + c.file);
    ASSERT_TRUE(!bytes.empty() || std::string(c.file).find("empty") != std::string::npos)
        << "corpus file missing: " << c.file;
    WriteFile("secret.txt", "SECRET");
    WriteFile("Zorvan.xml", c.isSetup ? std::string(kZorvanXml) : bytes);
    if (c.isSetup)
        WriteFile("tavik.xml", bytes);
    const auto before = Snapshot();

    switch (c.outcome)
    {
    case Outcome::Fatal:
    {
        Launch();
        HWND box = m_app->WaitForMessageBox();
        ASSERT_TRUE(box) << "no start-up message";
        EXPECT_EQ(driver::ReadMessageBox(box).text,
                  L"Немогу открыть файл с настройками. кривая сборка установщика?");
        driver::Answer(box, IDOK);
        const auto code = m_app->WaitForExit();
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, 1u);
        break;
    }
    case Outcome::BuiltInTexts:
    case Outcome::Relabelled:
        Start();
        ASSERT_TRUE(m_dlg);
        EXPECT_EQ(driver::Text(m_dlg),
                  c.outcome == Outcome::BuiltInTexts ? L"Настройки Клиента" : L"Установка Zorvan");
        Leave();
        break;
    case Outcome::Refused:
        Start();
        ASSERT_TRUE(m_dlg);
        driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
        NextExpectingMessageBox();
        Leave();
        break;
    case Outcome::Committed:
    {
        Start();
        ASSERT_TRUE(m_dlg);
        driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
        driver::SetItemText(m_dlg, IDC_IP, L"10.1.2.3");
        NextExpectingExit();
        ExpectCommitKeepsEveryOtherNode(bytes);
        auto after = Snapshot();
        EXPECT_NE(after["Zorvan.xml"], bytes);
        after["Zorvan.xml"] = bytes;
        EXPECT_EQ(after, before) << "another file was touched";
        return;
    }
    }
    EXPECT_EQ(Snapshot(), before) << "a file was touched";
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
