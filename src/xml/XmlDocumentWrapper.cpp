#include "xml/XmlDocumentWrapper.h"

#include "file/FilePaths.h"
#include "file/WholeFile.h"
#include "text/Utf8.h"
#include "xml/DtdRefusal.h"
#include "xml/FileForm.h"
#include "xml/Outline.h"
#include "xml/ReadFileForm.h"
#include "xml/SaveStream.h"

#include <objbase.h>
#include <ole2.h>
#include <shlwapi.h>

#include <exception>
#include <string>

using xml::Check;
using xml::ComPtr;
using xml::CVariant;

namespace
{

std::wstring FullPath(const std::wstring& path)
{
    const std::wstring full = file::FullPathOf(path);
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
        doc2->setProperty(xml::CBstr(L"MaxElementDepth").Get(),
                          CVariant::Long(kMaxElementDepth).Get());
    }
}

ComPtr<IXMLDOMDocument> CreateDocument(HRESULT& status)
{
    ComPtr<IUnknown> unknown;
    ComPtr<IXMLDOMDocument> doc;
    status =
        ::CoCreateInstance(xml::kClsidDomDocument, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&unknown));
    if (SUCCEEDED(status))
        status = ::OleRun(unknown.Get());
    if (SUCCEEDED(status))
        status = unknown.As(&doc);
    return doc;
}

bool HasParseError(IXMLDOMDocument* doc)
{
    ComPtr<IXMLDOMParseError> error;
    long code = 0;
    return SUCCEEDED(doc->get_parseError(&error)) && error &&
           SUCCEEDED(error->get_errorCode(&code)) && code != 0;
}

// False when the stream's bytes are not a well-formed document.
bool LoadStream(IXMLDOMDocument* doc, IStream* stream)
{
    ConfigureParsing(doc);
    VARIANT_BOOL loaded = 0;
    const HRESULT hr = doc->load(CVariant::Unknown(stream).Get(), &loaded);
    // Some DOMs answer a document that is not well-formed with a failure status
    // when it comes from a stream; that is still only an unsuccessful load.
    if (FAILED(hr) && !HasParseError(doc))
        xml::ThrowComError(hr);
    return hr == S_OK && loaded == VARIANT_TRUE;
}

// The DOM's own account of why it refused the file.
void ReadParseError(IXMLDOMDocument* doc, XmlLoadError& error, HRESULT& code)
{
    ComPtr<IXMLDOMParseError> parseError;
    if (FAILED(doc->get_parseError(&parseError)) || !parseError)
        return;
    long value = 0;
    if (SUCCEEDED(parseError->get_errorCode(&value)))
        code = static_cast<HRESULT>(value);
    xml::CBstr reason;
    if (SUCCEEDED(parseError->get_reason(reason.Receive())))
        error.reason = text::MessageToUtf8(reason.View());
    if (SUCCEEDED(parseError->get_line(&value)) && value > 0)
    {
        error.line = static_cast<int>(value);
        if (SUCCEEDED(parseError->get_linepos(&value)))
            error.column = static_cast<int>(value);
    }
}

// Why the DOM refused a document. Some DOMs give no reason or position, and
// none names every cause: the document is read once more by the SAX parser,
// which never reads a DTD, to say where, and whether it was the DTD or the
// depth. readOutline(elements, problem) does that reading; refusedForDtd(code)
// tells whether the DOM's code comes from a DTD.
template <class ReadOutlineOf, class RefusedForDtd>
XmlLoadError DiagnoseRefusal(IXMLDOMDocument* doc, ReadOutlineOf readOutline,
                             RefusedForDtd refusedForDtd)
{
    XmlLoadError error;
    error.failure = XmlLoadFailure::NotWellFormed;
    HRESULT code = S_OK;
    ReadParseError(doc, error, code);

    std::vector<xml::OutlineElement> elements;
    xml::ParseProblem problem;
    const xml::OutlineResult outline = readOutline(elements, problem);
    const int levels = xml::DeepestLevel(elements) + 1;
    if (problem.dtd || refusedForDtd(code))
        error.failure = XmlLoadFailure::HasDtd;
    else if (outline == xml::OutlineResult::Read ? levels > kMaxElementDepth
                                                 : levels >= kMaxElementDepth)
        error.failure = XmlLoadFailure::TooDeep; // or refused on the way down, at the limit
    else if (outline == xml::OutlineResult::Refused && !problem.reason.empty() &&
             (error.reason.empty() || error.line == 0))
        error.reason = problem.reason;
    if (error.line == 0)
    {
        error.line = problem.line;
        error.column = problem.column;
    }
    if (error.failure != XmlLoadFailure::NotWellFormed)
        error.reason.clear();
    return error;
}

XmlLoadError DiagnoseFileRefusal(IXMLDOMDocument* doc, const std::wstring& path)
{
    return DiagnoseRefusal(
        doc, [&path](auto& elements, auto& problem)
        { return xml::ReadOutline(path, elements, problem); },
        [&path](HRESULT code) { return xml::IsRefusedForItsDtd(code, path); });
}

XmlLoadError DiagnoseBytesRefusal(IXMLDOMDocument* doc, const std::string& bytes)
{
    return DiagnoseRefusal(
        doc, [&bytes](auto& elements, auto& problem)
        { return xml::ReadBytesOutline(bytes, elements, problem); },
        [&bytes](HRESULT code) { return xml::AreBytesRefusedForTheirDtd(code, bytes); });
}

bool HasDoctype(IXMLDOMDocument* doc)
{
    ComPtr<IXMLDOMDocumentType> doctype;
    return SUCCEEDED(doc->get_doctype(&doctype)) && doctype;
}

// The document as the DOM writes it, into stream.
HRESULT Serialize(IXMLDOMDocument* doc, IStream* stream)
{
    return doc->save(CVariant::Unknown(stream).Get());
}

// The document's own text, as the DOM holds it.
std::wstring DocumentText(IXMLDOMDocument* doc)
{
    xml::CBstr text;
    Check(doc->get_xml(text.Receive()));
    return std::wstring(text.View());
}

// Serializes the document into file, given form on the way, and checks what
// was written. A failing DOM call raises _com_error.
XmlSaveError WriteInForm(IXMLDOMDocument* doc, const xml::FileForm& form, HANDLE file)
{
    ComPtr<xml::CSaveStream> stream;
    stream.Attach(new xml::CSaveStream(file, form));
    const HRESULT serialized = Serialize(doc, stream.Get());
    if (stream->WriteError() != ERROR_SUCCESS)
        return {XmlSaveFailure::NotWritten, S_OK, stream->WriteError()};
    Check(serialized);
    const DWORD written = stream->Finish([doc] { return DocumentText(doc); });
    if (written != ERROR_SUCCESS)
        return {XmlSaveFailure::NotWritten, S_OK, written};
    // Nothing reaches the file's place that is not the DOM's own text in the
    // file's form: refused here, the temporary file never replaces it.
    if (!stream->WroteFixedForm())
        return {XmlSaveFailure::FormNotKept, S_OK, ERROR_SUCCESS};
    return {};
}

} // namespace

XmlLoadError ParserFailure(HRESULT status)
{
    XmlLoadError error;
    error.failure = XmlLoadFailure::ParserFailed;
    error.status = status;
    return error;
}

CXmlDocumentWrapper::CXmlDocumentWrapper() : m_pDoc(CreateDocument(m_hrCreate)) {}

CXmlDocumentWrapper::~CXmlDocumentWrapper() = default;

bool CXmlDocumentWrapper::Load(const std::string& path, XmlLoadError* error)
{
    const XmlLoadError result = LoadFrom(FullPath(text::Utf8ToWide(path)));
    if (error)
        *error = result;
    return result.failure == XmlLoadFailure::None;
}

XmlLoadError CXmlDocumentWrapper::LoadFrom(const std::wstring& full)
{
    // Whatever the DOM holds after a failed load must not be saved over the
    // file that was loaded before.
    m_strPath.clear();
    XmlLoadError error;
    if (!m_pDoc)
    {
        error.failure = XmlLoadFailure::NoParser;
        error.status = m_hrCreate;
        return error;
    }
    xml::FileForm form;
    size_t size = 0;
    error.systemError = xml::ReadFileForm(full, form, size);
    if (error.systemError != ERROR_SUCCESS)
    {
        error.failure = XmlLoadFailure::CannotRead;
        return error;
    }
    if (size == 0)
    {
        error.failure = XmlLoadFailure::Empty;
        return error;
    }
    // The DOM reads the file through a stream of ours: given the path, it
    // would take '%xx' in a folder name for an escape and remember a URL.
    ComPtr<IStream> stream;
    const HRESULT opened = ::SHCreateStreamOnFileEx(full.c_str(), STGM_READ | STGM_SHARE_DENY_NONE,
                                                    FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream);
    if (FAILED(opened))
    {
        error.failure = XmlLoadFailure::CannotRead;
        error.systemError =
            HRESULT_FACILITY(opened) == FACILITY_WIN32 ? HRESULT_CODE(opened) : ERROR_READ_FAULT;
        return error;
    }
    if (!LoadStream(m_pDoc.Get(), stream.Get()))
        return DiagnoseFileRefusal(m_pDoc.Get(), full);
    if (HasDoctype(m_pDoc.Get()))
    {
        error.failure = XmlLoadFailure::HasDtd;
        return error;
    }
    m_strPath = full;
    m_form = form;
    return error;
}

bool CXmlDocumentWrapper::LoadBytes(const std::string& bytes, XmlLoadError* error)
{
    m_strPath.clear();
    XmlLoadError result;
    try
    {
        result = LoadFromBytes(bytes);
    }
    catch (const _com_error& e)
    {
        result = ParserFailure(e.Error());
    }
    if (error)
        *error = result;
    return result.failure == XmlLoadFailure::None;
}

XmlLoadError CXmlDocumentWrapper::LoadFromBytes(const std::string& bytes)
{
    XmlLoadError error;
    if (!m_pDoc)
    {
        error.failure = XmlLoadFailure::NoParser;
        error.status = m_hrCreate;
        return error;
    }
    if (bytes.empty())
    {
        error.failure = XmlLoadFailure::Empty;
        return error;
    }
    ComPtr<IStream> stream;
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<UINT>(bytes.size())));
    if (!stream)
        return ParserFailure(E_OUTOFMEMORY);
    if (!LoadStream(m_pDoc.Get(), stream.Get()))
        return DiagnoseBytesRefusal(m_pDoc.Get(), bytes);
    if (HasDoctype(m_pDoc.Get()))
        error.failure = XmlLoadFailure::HasDtd;
    return error;
}

bool CXmlDocumentWrapper::Save(const std::string& path, XmlSaveError* error)
{
    XmlSaveError failure;
    const std::wstring target = path.empty() ? m_strPath : FullPath(text::Utf8ToWide(path));
    if (!m_pDoc || target.empty())
        failure.failure = XmlSaveFailure::NoDocument;
    else
    {
        try
        {
            failure = SaveTo(target);
        }
        catch (const _com_error& e)
        {
            failure = {XmlSaveFailure::NotSerialized, e.Error(), ERROR_SUCCESS};
        }
        catch (const std::bad_alloc&)
        {
            failure = {XmlSaveFailure::NotSerialized, E_OUTOFMEMORY, ERROR_SUCCESS};
        }
        catch (const std::exception&)
        {
            failure = {XmlSaveFailure::NotSerialized, E_UNEXPECTED, ERROR_SUCCESS};
        }
    }
    if (error)
        *error = failure;
    return failure.failure == XmlSaveFailure::None;
}

XmlSaveError CXmlDocumentWrapper::SaveTo(const std::wstring& target)
{
    XmlSaveError failure;
    std::exception_ptr raised;
    const DWORD replaced = file::ReplaceFileWhole(
        target,
        [&](HANDLE file) -> DWORD
        {
            // Nothing may be thrown through the replacement: it removes the
            // temporary file on its way out.
            try
            {
                failure = WriteInForm(m_pDoc.Get(), m_form, file);
            }
            catch (...)
            {
                raised = std::current_exception();
                return ERROR_CANCELLED;
            }
            if (failure.failure == XmlSaveFailure::NotWritten)
                return failure.systemError;
            return failure.failure == XmlSaveFailure::None ? ERROR_SUCCESS : ERROR_CANCELLED;
        });
    if (raised)
        std::rethrow_exception(raised);
    if (failure.failure != XmlSaveFailure::None)
        return failure;
    if (replaced != ERROR_SUCCESS)
        return {XmlSaveFailure::NotWritten, S_OK, replaced};
    return {};
}

bool CXmlDocumentWrapper::TryLoad(const std::string& path, XmlLoadError* error)
{
    try
    {
        return Load(path, error);
    }
    catch (const _com_error& e)
    {
        if (error)
            *error = ParserFailure(e.Error());
        return false;
    }
}

bool CXmlDocumentWrapper::Reload()
{
    const std::wstring path = m_strPath;
    if (path.empty())
        return false;
    try
    {
        return LoadFrom(path).failure == XmlLoadFailure::None;
    }
    catch (const _com_error&)
    {
        return false;
    }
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
