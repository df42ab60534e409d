/*
 * Turns an XML document into a flat list of elements by running MSXML's SAX parser over a stream.
 * The two public readers differ in how they make that stream and how they tell a DTD refusal from
 * another error; one shared function sets up the parser, parses and sorts the outcome. During the
 * parse call the handler writes straight into the caller's elements and problem, so a stopped
 * parse leaves what was gathered before it. The first problem recorded wins, and its failure code
 * is looked at afterwards to see whether a DTD was behind it.
 */
#include "xml/Outline.h"

#include "text/Utf8.h"
#include "xml/ComTypes.h"
#include "xml/DtdRefusal.h"
#include "xml/Msxml.h"

#include <shlwapi.h>

#include <algorithm>
#include <new>

namespace xml
{
namespace
{

// Each must be taken, or the parser is not used: prohibit-dtd in particular,
// which the parser of MSXML 3 leaves off unless told.
struct Feature
{
    const wchar_t* name;
    VARIANT_BOOL value;
};
// Set one by one before the parse; a single refusal ends the attempt with nothing read.
const Feature kFeatures[] = {
    {L"prohibit-dtd", VARIANT_TRUE},
    {L"http://xml.org/sax/features/external-general-entities", VARIANT_FALSE},
    {L"http://xml.org/sax/features/external-parameter-entities", VARIANT_FALSE},
};

// The property through which the parser reports a DTD it was not told to
// refuse; reported, it ends the parse before any of it is used.
const wchar_t kLexicalHandler[] = L"http://xml.org/sax/properties/lexical-handler";

// Receives the parser's events on the stack of one ReadOutline call; COM
// references to it never outlive that call. No exception leaves a callback:
// each answers E_FAIL instead, which stops the parse.
class COutlineHandler : public ISAXContentHandler,
                        public ISAXErrorHandler,
                        public ISAXLexicalHandler
{
public:
    COutlineHandler(std::vector<OutlineElement>& elements, ParseProblem& problem)
        : m_elements(elements), m_problem(problem)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // Each of the three interfaces brings its own IUnknown base, so IUnknown is answered
        // through one fixed base: COM compares those pointers to tell whether two interfaces
        // belong to one object.
        if (iid == IID_IUnknown || iid == __uuidof(ISAXContentHandler))
            *object = static_cast<ISAXContentHandler*>(this);
        else if (iid == __uuidof(ISAXErrorHandler))
            *object = static_cast<ISAXErrorHandler*>(this);
        else if (iid == __uuidof(ISAXLexicalHandler))
            *object = static_cast<ISAXLexicalHandler*>(this);
        else
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // Constant counts, because the object lives on the stack: a release must not delete it, and
    // nothing here depends on the number.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // ISAXContentHandler
    HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator* locator) override
    {
        // Borrowed without a reference, and read only inside callbacks while the parse runs.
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
        return Guarded(
            [&]
            {
                OutlineElement element;
                element.name = text::WideToUtf8(std::wstring_view(qName, qNameLength));
                // Taken before this element is pushed, so it counts the ancestors only. For
                // <a><b/><c/></a>, a gets depth 0 and parent -1, while b and c both get depth 1
                // and parent 0.
                element.depth = static_cast<int>(m_open.size());
                element.parent = m_open.empty() ? -1 : m_open.back();
                Where(m_pLocator, element.line, element.column);
                // The size before the append is the index the element is about to get, so this
                // line has to come before the push_back below.
                m_open.push_back(static_cast<int>(m_elements.size()));
                m_elements.push_back(std::move(element));
            });
    }
    HRESULT STDMETHODCALLTYPE endElement(const wchar_t*, int, const wchar_t*, int, const wchar_t*,
                                         int) override
    {
        // Only the index leaves the stack; the element stays in the list, and text that follows
        // goes to its parent again.
        if (!m_open.empty())
            m_open.pop_back();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE characters(const wchar_t* chars, int length) override
    {
        return Guarded(
            [&]
            {
                // Appended, since a parser may hand over one stretch of text in several calls and
                // child elements may split it: <a>x<b>y</b>z</a> gives a the text "xz" and b "y".
                if (!m_open.empty())
                    m_elements[m_open.back()].text +=
                        text::WideToUtf8(std::wstring_view(chars, length));
            });
    }
    HRESULT STDMETHODCALLTYPE ignorableWhitespace(const wchar_t*, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE processingInstruction(const wchar_t*, int, const wchar_t*,
                                                    int) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE skippedEntity(const wchar_t*, int) override { return S_OK; }

    // ISAXLexicalHandler: a parser that reads the DTD despite prohibit-dtd is
    // stopped at its start, before a declaration in it can take effect.
    HRESULT STDMETHODCALLTYPE startDTD(const wchar_t*, int, const wchar_t*, int, const wchar_t*,
                                       int) override
    {
        // With the flag set here, an error the parser reports for the stopped parse no longer
        // overwrites this reason and position.
        if (!m_bFailed)
        {
            m_bFailed = true;
            m_problem.dtd = true;
            m_problem.reason = "a DTD (<!DOCTYPE>)";
            Where(m_pLocator, m_problem.line, m_problem.column);
        }
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE endDTD() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE startEntity(const wchar_t*, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE endEntity(const wchar_t*, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE startCDATA() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE endCDATA() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE comment(const wchar_t*, int) override { return S_OK; }

    // ISAXErrorHandler
    HRESULT STDMETHODCALLTYPE error(ISAXLocator* locator, const wchar_t* message,
                                    HRESULT code) override
    {
        return Record(locator, message, code);
    }
    HRESULT STDMETHODCALLTYPE fatalError(ISAXLocator* locator, const wchar_t* message,
                                         HRESULT code) override
    {
        return Record(locator, message, code);
    }
    HRESULT STDMETHODCALLTYPE ignorableWarning(ISAXLocator*, const wchar_t*, HRESULT) override
    {
        return S_OK;
    }

    bool Failed() const { return m_bFailed; }
    // Stays S_OK unless the parser itself reported the error: a DTD caught at its start or a
    // failure in a callback sets no code.
    HRESULT Code() const { return m_hrCode; }

private:
    // Runs a callback's body and turns an exception into a recorded failure plus E_FAIL, as a C++
    // exception must not cross a COM call.
    template <class F> HRESULT Guarded(F&& body)
    {
        try
        {
            body();
            return S_OK;
        }
        catch (const std::bad_alloc&)
        {
            Fail("out of memory");
        }
        catch (...)
        {
            Fail("the outline could not be kept");
        }
        return E_FAIL;
    }
    void Fail(const char* reason) noexcept
    {
        if (m_bFailed)
            return;
        // Set before the reason is assigned: if that assignment runs out of memory too, the
        // failure still stands, just without its text.
        m_bFailed = true;
        try
        {
            m_problem.reason = reason;
        }
        catch (...)
        {
        }
    }
    // Without a locator, line and column keep their defaults of 0, which stand for an unknown
    // position.
    static void Where(ISAXLocator* locator, int& line, int& column)
    {
        if (locator)
        {
            locator->getLineNumber(&line);
            locator->getColumnNumber(&column);
        }
    }
    HRESULT Record(ISAXLocator* locator, const wchar_t* message, HRESULT code)
    {
        if (m_bFailed)
            return E_FAIL;
        m_bFailed = true;
        // Kept for the check after the parse, which decides from this code whether a DTD caused
        // the error.
        m_hrCode = code;
        Where(locator, m_problem.line, m_problem.column);
        try
        {
            m_problem.reason = text::MessageToUtf8(message ? message : L"");
        }
        catch (...)
        {
        }
        return E_FAIL; // stop at the first
    }

    std::vector<OutlineElement>& m_elements;
    ParseProblem& m_problem;
    // Indexes into m_elements of the elements not yet closed, outermost first; the last one
    // receives text and is the parent of the next start tag.
    std::vector<int> m_open;
    ISAXLocator* m_pLocator = nullptr;
    bool m_bFailed = false;
    HRESULT m_hrCode = S_OK;
};

} // namespace

namespace
{

// stream's elements, as ReadOutline reads a file's; refusedForDtd(code) tells
// whether the parser's failure code comes from a DTD.
template <class RefusedForDtd>
OutlineResult ReadStreamOutline(IStream* stream, std::vector<OutlineElement>& elements,
                                ParseProblem& problem, RefusedForDtd refusedForDtd)
{
    // Declared before the reader, so that it outlives the reader's last
    // release even where the reader refuses to let go of its handlers.
    COutlineHandler handler(elements, problem);
    ComPtr<ISAXXMLReader> reader;
    // The calling thread must have COM initialized, or this fails and the result is the same as
    // with no parser installed.
    if (FAILED(::CoCreateInstance(kClsidSaxReader, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&reader))))
        return OutlineResult::Unavailable;
    for (const Feature& feature : kFeatures)
    {
        if (FAILED(reader->putFeature(feature.name, feature.value)))
            return OutlineResult::Unavailable;
    }
    reader->putContentHandler(&handler);
    reader->putErrorHandler(&handler);
    // Not every parser reports lexical events; without them the features
    // above are what keeps a DTD out.
    reader->putProperty(kLexicalHandler,
                        CVariant::Unknown(static_cast<ISAXLexicalHandler*>(&handler)).Get());
    const HRESULT hr = reader->parse(CVariant::Unknown(stream).Get());
    // The reader lets go of the handler here, while both still exist.
    reader->putContentHandler(nullptr);
    reader->putErrorHandler(nullptr);
    reader->putProperty(kLexicalHandler, CVariant().Get());
    // Looked at before hr: a parse stopped by the handler also returns a failure, but the handler
    // knows the reason and usually the place.
    if (handler.Failed())
    {
        // A parser that obeys prohibit-dtd reports the DTD as an ordinary error, so its code is
        // what gives it away. The parser's message is replaced; line and column stay.
        if (!problem.dtd && refusedForDtd(handler.Code()))
        {
            problem.dtd = true;
            problem.reason = "a DTD (<!DOCTYPE>)";
        }
        return OutlineResult::Refused;
    }
    // The parse failed without any error reaching the handler, so there is no position to give.
    if (FAILED(hr))
    {
        problem.reason = "not well-formed";
        return OutlineResult::Refused;
    }
    return OutlineResult::Read;
}

} // namespace

OutlineResult ReadOutline(const std::wstring& path, std::vector<OutlineElement>& elements,
                          ParseProblem& problem)
{
    ComPtr<IStream> stream;
    // Denies other programs nothing while the file is read, and does not create a file that is
    // missing.
    if (FAILED(::SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE,
                                        FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream)))
    {
        problem.reason = "cannot be read";
        return OutlineResult::Refused;
    }
    return ReadStreamOutline(stream.Get(), elements, problem,
                             [&path](HRESULT code) { return IsRefusedForItsDtd(code, path); });
}

OutlineResult ReadBytesOutline(const std::string& bytes, std::vector<OutlineElement>& elements,
                               ParseProblem& problem)
{
    ComPtr<IStream> stream;
    // The stream works on its own copy of the bytes. Attach takes over the one reference the call
    // returns, without adding another.
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<UINT>(bytes.size())));
    if (!stream)
    {
        problem.reason = "cannot be read";
        return OutlineResult::Refused;
    }
    return ReadStreamOutline(stream.Get(), elements, problem, [&bytes](HRESULT code)
                             { return AreBytesRefusedForTheirDtd(code, bytes); });
}

int DeepestLevel(const std::vector<OutlineElement>& elements)
{
    // Below the root's depth of 0, so an empty list is told apart from a lone root.
    int deepest = -1;
    for (const OutlineElement& element : elements)
        deepest = std::max(deepest, element.depth);
    return deepest;
}

} // namespace xml
