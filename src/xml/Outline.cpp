#include "xml/Outline.h"

#include "text/Utf8.h"
#include "xml/ComTypes.h"
#include "xml/Msxml.h"

#include <shlwapi.h>

namespace xml
{
namespace
{

// Receives the parser's events on the stack of one ReadOutline call; COM
// references to it never outlive that call.
class COutlineHandler : public ISAXContentHandler, public ISAXErrorHandler
{
public:
    COutlineHandler(std::vector<OutlineElement>& elements, ParseProblem& problem)
        : m_elements(elements), m_problem(problem)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == __uuidof(ISAXContentHandler))
            *object = static_cast<ISAXContentHandler*>(this);
        else if (iid == __uuidof(ISAXErrorHandler))
            *object = static_cast<ISAXErrorHandler*>(this);
        else
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // ISAXContentHandler
    HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator* locator) override
    {
        m_pLocator = locator;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE startDocument() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE endDocument() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE startPrefixMapping(const wchar_t*, int, const wchar_t*, int) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE endPrefixMapping(const wchar_t*, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE startElement(const wchar_t*, int, const wchar_t*, int,
                                           const wchar_t* qName, int qNameLength,
                                           ISAXAttributes*) override
    {
        OutlineElement element;
        element.name = text::WideToUtf8(std::wstring_view(qName, qNameLength));
        element.depth = static_cast<int>(m_open.size());
        element.parent = m_open.empty() ? -1 : m_open.back();
        Where(element.line, element.column);
        m_open.push_back(static_cast<int>(m_elements.size()));
        m_elements.push_back(std::move(element));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE endElement(const wchar_t*, int, const wchar_t*, int, const wchar_t*,
                                         int) override
    {
        if (!m_open.empty())
            m_open.pop_back();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE characters(const wchar_t* chars, int length) override
    {
        if (!m_open.empty())
            m_elements[m_open.back()].text += text::WideToUtf8(std::wstring_view(chars, length));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ignorableWhitespace(const wchar_t*, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE processingInstruction(const wchar_t*, int, const wchar_t*,
                                                    int) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE skippedEntity(const wchar_t*, int) override { return S_OK; }

    // ISAXErrorHandler
    HRESULT STDMETHODCALLTYPE error(ISAXLocator* locator, const wchar_t* message, HRESULT) override
    {
        return Record(locator, message);
    }
    HRESULT STDMETHODCALLTYPE fatalError(ISAXLocator* locator, const wchar_t* message,
                                         HRESULT) override
    {
        return Record(locator, message);
    }
    HRESULT STDMETHODCALLTYPE ignorableWarning(ISAXLocator*, const wchar_t*, HRESULT) override
    {
        return S_OK;
    }

    bool Failed() const { return m_bFailed; }

private:
    void Where(int& line, int& column) const
    {
        if (m_pLocator)
        {
            m_pLocator->getLineNumber(&line);
            m_pLocator->getColumnNumber(&column);
        }
    }
    HRESULT Record(ISAXLocator* locator, const wchar_t* message)
    {
        if (!m_bFailed)
        {
            m_bFailed = true;
            if (locator)
            {
                locator->getLineNumber(&m_problem.line);
                locator->getColumnNumber(&m_problem.column);
            }
            std::wstring reason = message ? message : L"";
            while (!reason.empty() &&
                   (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
                reason.pop_back();
            m_problem.reason = text::WideToUtf8(reason);
        }
        return E_FAIL; // stop at the first
    }

    std::vector<OutlineElement>& m_elements;
    ParseProblem& m_problem;
    std::vector<int> m_open;
    ISAXLocator* m_pLocator = nullptr;
    bool m_bFailed = false;
};

} // namespace

bool ReadOutline(const std::wstring& path, std::vector<OutlineElement>& elements,
                 ParseProblem& problem)
{
    ComPtr<IStream> stream;
    if (FAILED(::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE,
                                        FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream)))
    {
        problem.reason = "cannot be read";
        return false;
    }
    ComPtr<ISAXXMLReader> reader;
    if (FAILED(::CoCreateInstance(kClsidSaxReader, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&reader))))
    {
        problem.reason = "no XML parser";
        return false;
    }
    // Nothing outside the file: no external entities, no DTD fetched.
    reader->putFeature(L"external-general-entities", VARIANT_FALSE);
    reader->putFeature(L"external-parameter-entities", VARIANT_FALSE);
    COutlineHandler handler(elements, problem);
    reader->putContentHandler(&handler);
    reader->putErrorHandler(&handler);
    const HRESULT hr = reader->parse(CVariant::Unknown(stream.Get()).Get());
    reader->putContentHandler(nullptr);
    reader->putErrorHandler(nullptr);
    if (handler.Failed())
        return false;
    if (FAILED(hr))
    {
        problem.reason = "not well-formed";
        return false;
    }
    return true;
}

} // namespace xml
