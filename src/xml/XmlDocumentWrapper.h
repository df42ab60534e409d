// One MSXML DOM document: created with the wrapper, loaded from a file, saved
// back to it whole or not at all. Text crosses as UTF-8.
#pragma once

#include "xml/ComTypes.h"
#include "xml/Declaration.h"
#include "xml/Msxml.h"

#include <string>

// A counted reference to a DOM node; null means no node.
using XmlNodeRef = xml::ComPtr<IXMLDOMNode>;

// Why a save failed.
struct XmlSaveError
{
    bool notXml = false;               // the document cannot be written as XML
    DWORD systemError = ERROR_SUCCESS; // else: the system's code for the file step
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

    // True when the file was read and parsed. False when there is no document,
    // the file cannot be read, it is not well-formed or it has a DOCTYPE (a
    // DTD may define entities or name other files: neither file needs one);
    // a failing DOM call raises _com_error. Loading never reads any other
    // file or address.
    bool Load(const std::string& path);

    // Empty path: the file the document was loaded from. Serializes, gives
    // the bytes the loaded file's form, checks them against the serialization,
    // then replaces the file in one step. Any failure answers false, says why
    // in error when given, and leaves the file as it was; nothing is raised.
    bool Save(const std::string& path = "", XmlSaveError* error = nullptr);

    // The document element, or null.
    XmlNodeRef GetRootNode();

    // Load, with a failing DOM call taken as a file that does not load: what
    // every caller makes of it, since either way the file cannot be used.
    bool TryLoad(const std::string& path);

private:
    XmlSaveError SaveTo(const std::wstring& target);

    xml::ComPtr<IXMLDOMDocument> m_pDoc;
    std::wstring m_strPath;   // full path of the loaded file
    xml::FileForm m_form;     // how that file was laid out, restored on save
    size_t m_nLoadedSize = 0; // its size: what a save will roughly write
};
