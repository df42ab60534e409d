#include "KeptNodes.h"

#include "text/Utf8.h"
#include "xml/FileForm.h"
#include "xml/XmlNodeWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include <windows.h>

namespace
{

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

} // namespace

std::map<std::string, std::string> FolderFiles(const CTempFolder& folder)
{
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(text::Utf8ToWide(folder.Path() + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            const std::string name = text::WideToUtf8(data.cFileName);
            EXPECT_TRUE(folder.Read(name, files[name])) << name;
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return files;
}

void ExpectCommitKeptEveryOtherNode(const CTempFolder& folder, const std::string& before,
                                    const std::string& nick, const std::string& server)
{
    // Loaded from a file of its own as the program loaded it, outside the
    // folder whose files the caller compares.
    const CTempFolder original("original");
    ASSERT_TRUE(original.Write("Zorvan.xml", before));
    CXmlDocumentWrapper was, is;
    ASSERT_TRUE(was.Load(original.PathOf("Zorvan.xml")));
    ASSERT_TRUE(is.Load(folder.PathOf("Zorvan.xml"))) << "the saved file does not load";
    bool seen = false;
    ExpectSameNodes(DocumentNode(was).Get(), DocumentNode(is).Get(), false, seen, L"");
    CXmlNodeWrapper root(is.GetRootNode(), TRUE);
    CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
    EXPECT_EQ(CXmlNodeWrapper(settings.FindChild("Nick"), TRUE).GetText(), nick);
    EXPECT_EQ(CXmlNodeWrapper(settings.FindChild("Server"), TRUE).GetText(), server);

    // The file keeps its byte order mark and line ends (UTF-16 is the DOM's own).
    std::string after;
    ASSERT_TRUE(folder.Read("Zorvan.xml", after));
    if (before.rfind("\xFF\xFE", 0) != 0 && before.rfind("\xFE\xFF", 0) != 0)
    {
        const xml::FileForm a = xml::DetectFileForm(before), b = xml::DetectFileForm(after);
        EXPECT_EQ(a.byteOrderMark, b.byteOrderMark);
        EXPECT_EQ(a.crlf, b.crlf);
        EXPECT_EQ(a.finalNewline, b.finalNewline);
    }
}
