// One MSXML DOM document: created with the wrapper, loaded from a file, saved
// back to it whole or not at all. Text crosses as UTF-8.
#pragma once

#include "xml/ComTypes.h"
#include "xml/Declaration.h"
#include "xml/Msxml.h"

#include <string>

// A counted reference to a DOM node; null means no node.
using XmlNodeRef = xml::ComPtr<IXMLDOMNode>;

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
    // the file cannot be read or it is not well-formed; a failing DOM call
    // raises _com_error. Loading never reads any other file or address.
    bool Load(const std::string& path);

    // Empty path: the file the document was loaded from. Serializes, checks
    // that the bytes parse back to the same document, then replaces the file
    // in one step. Any failure answers false and leaves the file as it was;
    // nothing is raised.
    bool Save(const std::string& path = "");

    // The document element, or null.
    XmlNodeRef GetRootNode();

private:
    bool SaveTo(const std::wstring& target);

    xml::ComPtr<IXMLDOMDocument> m_pDoc;
    std::wstring m_strPath; // full path of the loaded file
    xml::FileForm m_form;   // how that file was laid out, restored on save
};
