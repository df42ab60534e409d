// One MSXML DOM document: created with the wrapper, loaded from a file, saved
// back to it whole or not at all. Text crosses as UTF-8.
#pragma once

#include "xml/ComTypes.h"
#include "xml/FileForm.h"
#include "xml/Msxml.h"

#include <string>

// A counted reference to a DOM node; null means no node.
using XmlNodeRef = xml::ComPtr<IXMLDOMNode>;

// Why a file did not load.
enum class XmlLoadFailure
{
    None,
    NoParser,      // no XML DOM could be made on this system: status says why
    CannotRead,    // systemError says why
    Empty,         // not a byte in it
    NotWellFormed, // reason, line and column as far as the parser tells them
    HasDtd,        // a document type declaration: never read, always refused
    TooDeep,       // elements nested deeper than kMaxElementDepth
    ParserFailed,  // the DOM failed on a file it should read: status says how
};

struct XmlLoadError
{
    XmlLoadFailure failure = XmlLoadFailure::None;
    DWORD systemError = ERROR_SUCCESS; // CannotRead
    HRESULT status = S_OK;             // NoParser, ParserFailed
    std::string reason;                // NotWellFormed: the parser's words, may be empty
    int line = 0;                      // 0: no position known
    int column = 0;
};

// A failing DOM call on a file it should read, as a load's cause.
XmlLoadError ParserFailure(HRESULT status);

// Deeper files are refused: the DOM would take a stack frame a level.
constexpr int kMaxElementDepth = 256;

// Why a save failed. Whatever the cause, the file is as it was.
enum class XmlSaveFailure
{
    None,
    NoDocument,    // nothing loaded to save (no DOM, or its load failed)
    NotSerialized, // the DOM could not write the document: status says why
    FormNotKept,   // the file's form could not be given back without changing more
    NotWritten,    // the file step failed: systemError says why
};

struct XmlSaveError
{
    XmlSaveFailure failure = XmlSaveFailure::None;
    HRESULT status = S_OK;             // NotSerialized
    DWORD systemError = ERROR_SUCCESS; // NotWritten
};

class CXmlDocumentWrapper
{
public:
    // Needs COM initialised on the thread. A failure leaves no document.
    CXmlDocumentWrapper();
    virtual ~CXmlDocumentWrapper();
    CXmlDocumentWrapper(const CXmlDocumentWrapper&) = delete;
    CXmlDocumentWrapper& operator=(const CXmlDocumentWrapper&) = delete;

    bool HasDocument() const { return m_pDoc != nullptr; }
    // A file was loaded, and what the document holds is that file's: false
    // before a load, and after one that failed.
    bool HasFile() const { return !m_strPath.empty(); }

    // True when the file was read and parsed. False when there is no document,
    // the file cannot be read, it is not well-formed, nested too deep or has a
    // DOCTYPE (a DTD may define entities or name other files: neither file
    // needs one); error, when given, then says which. A failing DOM call
    // raises _com_error. Loading never reads any other file or address.
    bool Load(const std::string& path, XmlLoadError* error = nullptr);

    // Loads bytes already read (from a handle its caller checked, so that
    // the name is never opened again), refused as Load refuses a file. The
    // document then has no file: it cannot be saved or reloaded. A failing
    // DOM call is taken as ParserFailed; nothing is raised.
    bool LoadBytes(const std::string& bytes, XmlLoadError* error = nullptr);

    // Empty path: the file the document was loaded from. Serializes into a
    // temporary file, giving the bytes the loaded file's form on their way
    // there, checks what was written against the serialization, then
    // replaces the file in one step. Any failure answers false, says why
    // in error when given, and leaves the file as it was; nothing is raised.
    bool Save(const std::string& path = "", XmlSaveError* error = nullptr);

    // Loads the file the document was last loaded from once more: for a
    // document whose changes could not be taken back. False when it does not
    // load; the document then has no file to be saved to.
    bool Reload();

    // The document element, or null.
    XmlNodeRef GetRootNode();

    // Load, with a failing DOM call taken as a file that does not load
    // (ParserFailed): what every caller makes of it, since either way the
    // file cannot be used.
    bool TryLoad(const std::string& path, XmlLoadError* error = nullptr);

private:
    XmlLoadError LoadFrom(const std::wstring& full);
    XmlLoadError LoadFromBytes(const std::string& bytes);
    XmlSaveError SaveTo(const std::wstring& target);

    xml::ComPtr<IXMLDOMDocument> m_pDoc;
    HRESULT m_hrCreate = S_OK; // why there is no document, if there is none
    std::wstring m_strPath;    // full path of the loaded file
    xml::FileForm m_form;      // how that file was laid out, restored on save
};
