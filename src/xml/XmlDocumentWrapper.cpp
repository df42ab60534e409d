#include "xml/XmlDocumentWrapper.h"

#include "text/Utf8.h"
#include "xml/Declaration.h"
#include "xml/WholeFile.h"

#include <objbase.h>
#include <ole2.h>
#include <shlwapi.h>

#include <exception>

using xml::Check;
using xml::ComPtr;
using xml::CVariant;

namespace
{

std::wstring FullPath(const std::wstring& path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    return full.empty() ? path : full;
}

// Neither settings file may make the program read or fetch anything else.
// Some DOMs do not know every property; that is no reason to refuse the file.
void ConfigureParsing(IXMLDOMDocument* doc)
{
    doc->put_async(VARIANT_FALSE);
    doc->put_validateOnParse(VARIANT_FALSE);
    doc->put_resolveExternals(VARIANT_FALSE);
    // Indentation and line breaks must come back as they were found.
    doc->put_preserveWhiteSpace(VARIANT_TRUE);
    ComPtr<IXMLDOMDocument2> doc2;
    if (SUCCEEDED(doc->QueryInterface(IID_PPV_ARGS(&doc2))))
    {
        doc2->setProperty(xml::CBstr(L"ProhibitDTD").Get(), CVariant::Bool(true).Get());
        doc2->setProperty(xml::CBstr(L"MaxElementDepth").Get(), CVariant::Long(256).Get());
    }
}

ComPtr<IXMLDOMDocument> CreateDocument()
{
    ComPtr<IUnknown> unknown;
    ComPtr<IXMLDOMDocument> doc;
    if (SUCCEEDED(::CoCreateInstance(xml::kClsidDomDocument, nullptr, CLSCTX_ALL,
                                     IID_PPV_ARGS(&unknown))) &&
        SUCCEEDED(::OleRun(unknown.Get())))
        unknown.As(&doc);
    return doc;
}

bool HasParseError(IXMLDOMDocument* doc)
{
    ComPtr<IXMLDOMParseError> error;
    long code = 0;
    return SUCCEEDED(doc->get_parseError(&error)) && error &&
           SUCCEEDED(error->get_errorCode(&code)) && code != 0;
}

// False when bytes are not a well-formed document.
bool LoadBytes(IXMLDOMDocument* doc, const std::string& bytes)
{
    if (bytes.empty())
        return false;
    ConfigureParsing(doc);
    ComPtr<IStream> stream;
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<UINT>(bytes.size())));
    if (!stream)
        xml::ThrowComError(E_OUTOFMEMORY);
    VARIANT_BOOL loaded = 0;
    const HRESULT hr = doc->load(CVariant::Unknown(stream.Get()).Get(), &loaded);
    // Some DOMs answer a document that is not well-formed with a failure status
    // when it comes from a stream; that is still only an unsuccessful load.
    if (FAILED(hr) && !HasParseError(doc))
        xml::ThrowComError(hr);
    return hr == S_OK && loaded == VARIANT_TRUE;
}

std::string Serialize(IXMLDOMDocument* doc)
{
    ComPtr<IStream> stream;
    Check(::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    Check(doc->save(CVariant::Unknown(stream.Get()).Get()));
    STATSTG stat{};
    Check(stream->Stat(&stat, STATFLAG_NONAME));
    Check(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
    std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    ULONG read = 0;
    Check(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read));
    bytes.resize(read);
    return bytes;
}

// The document's content as the DOM writes it, leaving out the XML
// declaration, whose encoding may rightly differ between two equal documents.
std::wstring ContentText(IXMLDOMDocument* doc)
{
    ComPtr<IXMLDOMNodeList> children;
    Check(doc->get_childNodes(&children));
    if (!children)
        xml::ThrowComError(E_POINTER);
    long count = 0;
    Check(children->get_length(&count));
    std::wstring content;
    for (long i = 0; i < count; ++i)
    {
        ComPtr<IXMLDOMNode> child;
        Check(children->get_item(i, &child));
        if (!child)
            xml::ThrowComError(E_POINTER);
        DOMNodeType type = NODE_INVALID;
        Check(child->get_nodeType(&type));
        xml::CBstr name;
        Check(child->get_nodeName(name.Receive()));
        if (type == NODE_PROCESSING_INSTRUCTION && name.View() == L"xml")
            continue;
        xml::CBstr text;
        Check(child->get_xml(text.Receive()));
        content += text.View();
        content += L'\n';
    }
    return content;
}

} // namespace

CXmlDocumentWrapper::CXmlDocumentWrapper() : m_pDoc(CreateDocument()) {}

CXmlDocumentWrapper::~CXmlDocumentWrapper() = default;

bool CXmlDocumentWrapper::Load(const std::string& path)
{
    if (!m_pDoc)
        return false;
    const std::wstring full = FullPath(text::Utf8ToWide(path));
    // The bytes are read here rather than by the DOM, which would take '%xx'
    // in a folder name for an escape and remember the file as a URL.
    std::string bytes;
    if (!xml::ReadWholeFile(full, bytes) || !LoadBytes(m_pDoc.Get(), bytes))
        return false;
    m_strPath = full;
    m_form = xml::DetectFileForm(bytes);
    return true;
}

bool CXmlDocumentWrapper::Save(const std::string& path)
{
    try
    {
        if (!m_pDoc)
            return false;
        const std::wstring target = path.empty() ? m_strPath : FullPath(text::Utf8ToWide(path));
        return !target.empty() && SaveTo(target);
    }
    catch (const _com_error&)
    {
        return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool CXmlDocumentWrapper::SaveTo(const std::wstring& target)
{
    const std::string bytes =
        xml::ApplyFileForm(xml::MatchDeclarationToBytes(Serialize(m_pDoc.Get())), m_form);
    // Nothing reaches the disk unless it reads back as the same document.
    ComPtr<IXMLDOMDocument> check = CreateDocument();
    if (!check || !LoadBytes(check.Get(), bytes) ||
        ContentText(check.Get()) != ContentText(m_pDoc.Get()))
        return false;
    return xml::ReplaceFileWhole(target, bytes);
}

XmlNodeRef CXmlDocumentWrapper::GetRootNode()
{
    if (!m_pDoc)
        return nullptr;
    ComPtr<IXMLDOMElement> element;
    Check(m_pDoc->get_documentElement(&element));
    if (!element)
        return nullptr;
    XmlNodeRef node;
    const HRESULT hr = element.As(&node);
    if (hr == E_NOINTERFACE)
        return nullptr;
    Check(hr);
    return node;
}
