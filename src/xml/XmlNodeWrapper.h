// One DOM node and the few things the program does with it. Text crosses as UTF-8.
#pragma once

#include "xml/XmlDocumentWrapper.h"

#include <string>
#include <vector>

class CXmlNodeWrapper
{
public:
    // Holds its own reference on node. With releaseOnDestroy false the
    // destructor forgets the node without releasing it.
    CXmlNodeWrapper(XmlNodeRef node, BOOL releaseOnDestroy);
    ~CXmlNodeWrapper();
    CXmlNodeWrapper(const CXmlNodeWrapper&) = delete;
    CXmlNodeWrapper& operator=(const CXmlNodeWrapper&) = delete;

    void Assign(XmlNodeRef node);
    bool HasNode() const { return m_pNode != nullptr; }
    IXMLDOMNode* Get() const { return m_pNode.Get(); }

    // The first child element with that name; null when none, and on any error.
    XmlNodeRef FindChild(const std::string& name) const;
    // The child elements, in document order; none for an empty wrapper.
    // Raises what the DOM raises.
    std::vector<XmlNodeRef> ChildElements() const;
    // Children of any kind, counted by the DOM's list, not walked: a share
    // may hold thousands. 0 for an empty wrapper.
    long CountChildren() const;
    // The node's name; "" for an empty wrapper.
    std::string GetName() const;
    // Child number index of any kind, or null.
    XmlNodeRef GetChild(long index) const;
    // "" for an empty wrapper.
    std::string GetText() const;
    // Replaces the node's whole content; nothing for an empty wrapper.
    void SetText(const std::string& text) const;
    // A new element before child number index, or appended when there is no
    // such child; null when the node has no owner document.
    XmlNodeRef InsertChild(long index, const std::string& name) const;
    // The attribute's value; "" when the node has none of that name, and for
    // an empty wrapper.
    std::string GetAttribute(const std::string& name) const;
    // The node before this one under the same parent, of any kind, or null.
    XmlNodeRef PreviousSibling() const;
    // A text node of blanks, tabs and line ends only: a file's indentation.
    bool IsIndentation() const;
    // Adds the attribute or replaces the one of the same name.
    void SetAttribute(const std::string& name, const std::string& value) const;

private:
    BOOL m_bReleaseOnDestroy;
    XmlNodeRef m_pNode;
};
