// One DOM node and the few things the program does with it. Text crosses as UTF-8.
#pragma once

#include "xml/XmlDocumentWrapper.h"

#include <string>

class CXmlNodeWrapper
{
public:
    // Holds its own reference on node. With releaseOnDestroy false the
    // destructor forgets the node without releasing it.
    CXmlNodeWrapper(XmlNodeRef node, BOOL releaseOnDestroy);
    virtual ~CXmlNodeWrapper();
    CXmlNodeWrapper(const CXmlNodeWrapper&) = delete;
    CXmlNodeWrapper& operator=(const CXmlNodeWrapper&) = delete;

    void Assign(XmlNodeRef node);
    bool HasNode() const { return m_pNode != nullptr; }
    IXMLDOMNode* Get() const { return m_pNode.Get(); }

    // The first child element with that name; null when none, and on any error.
    XmlNodeRef FindChild(const std::string& name) const;
    // Child number index of any kind, or null.
    XmlNodeRef GetChild(long index) const;
    // "" for an empty wrapper.
    std::string GetText() const;
    // Replaces the node's whole content; nothing for an empty wrapper.
    void SetText(const std::string& text) const;
    // A new element before child number index, or appended when there is no
    // such child; null when the node has no owner document.
    XmlNodeRef InsertChild(long index, const std::string& name) const;
    // Adds the attribute or replaces the one of the same name.
    void SetAttribute(const std::string& name, const std::string& value) const;

private:
    BOOL m_bReleaseOnDestroy;
    XmlNodeRef m_pNode;
};
