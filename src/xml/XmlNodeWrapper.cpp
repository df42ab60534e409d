/*
 * Reads and edits one MSXML DOM node, converting names and text from UTF-8 to the DOM's wide
 * strings on the way in and back on the way out. A failing DOM call raises through Check;
 * FindChild alone turns that into an answer of null. The editing methods are const because they
 * change the tree behind the pointer, while Assign is what moves the wrapper to another node. On
 * an empty wrapper the readers answer null, zero, false or nothing and SetText does nothing, but
 * InsertChild and SetAttribute raise E_POINTER.
 */
#include "xml/XmlNodeWrapper.h"

#include "text/Utf8.h"
#include "xml/ChildNodes.h"

using xml::CBstr;
using xml::Check;
using xml::ComPtr;
using xml::CVariant;

CXmlNodeWrapper::CXmlNodeWrapper(XmlNodeRef node, BOOL releaseOnDestroy)
    : m_bReleaseOnDestroy(releaseOnDestroy), m_pNode(std::move(node))
{
}

CXmlNodeWrapper::~CXmlNodeWrapper()
{
    if (!m_bReleaseOnDestroy)
        m_pNode.Detach(); // the caller keeps that reference alive on purpose
}

void CXmlNodeWrapper::Assign(XmlNodeRef node)
{
    // Assigning the node already held changes nothing. The destructor alone consults
    // m_bReleaseOnDestroy, so a node replaced here is treated as in any other ComPtr assignment.
    if (node.Get() == m_pNode.Get())
        return;
    m_pNode = std::move(node);
}

XmlNodeRef CXmlNodeWrapper::FindChild(const std::string& name) const
{
    if (!m_pNode)
        return nullptr;
    // One pass over the children: cheaper than a query, which the DOM would
    // compile and run over the same children.
    try
    {
        // Converted once, before the walk, so that each child costs one comparison. The handler
        // below takes _com_error only: another exception, such as std::bad_alloc, passes to the
        // caller.
        const std::wstring wanted = text::Utf8ToWide(name);
        XmlNodeRef found;
        xml::ForEachChild(m_pNode.Get(),
                          [&](const XmlNodeRef& child, DOMNodeType type)
                          {
                              if (type != NODE_ELEMENT)
                                  return true;
                              // nodeName includes a namespace prefix, and the comparison is exact,
                              // case included. The callback answers true to go on and false to
                              // stop, so the walk ends at the first match and later children of
                              // the same name are never looked at.
                              CBstr childName;
                              Check(child->get_nodeName(childName.Receive()));
                              if (childName.View() == wanted)
                                  found = child;
                              return !found;
                          });
        return found;
    }
    catch (const _com_error&)
    {
        return nullptr; // a failing look-up matches nothing
    }
}

std::vector<XmlNodeRef> CXmlNodeWrapper::ChildElements() const
{
    std::vector<XmlNodeRef> elements;
    if (!m_pNode)
        return elements;
    xml::ForEachChild(m_pNode.Get(),
                      [&](const XmlNodeRef& child, DOMNodeType type)
                      {
                          if (type == NODE_ELEMENT)
                              elements.push_back(child);
                          return true;
                      });
    return elements;
}

long CXmlNodeWrapper::CountChildren() const
{
    if (!m_pNode)
        return 0;
    ComPtr<IXMLDOMNodeList> children;
    Check(m_pNode->get_childNodes(&children));
    long count = 0;
    // No list counts as no children here, where GetChild raises E_POINTER for the same answer.
    if (children)
        Check(children->get_length(&count));
    return count;
}

std::string CXmlNodeWrapper::GetName() const
{
    if (!m_pNode)
        return {};
    CBstr name;
    Check(m_pNode->get_nodeName(name.Receive()));
    return text::WideToUtf8(name.View());
}

XmlNodeRef CXmlNodeWrapper::GetChild(long index) const
{
    if (!m_pNode)
        return nullptr;
    ComPtr<IXMLDOMNodeList> children;
    Check(m_pNode->get_childNodes(&children));
    if (!children)
        xml::ThrowComError(E_POINTER);
    XmlNodeRef child;
    // An index outside the list is no failure to the DOM: it hands back no node, and InsertChild
    // relies on that null to append.
    Check(children->get_item(index, &child));
    return child;
}

std::string CXmlNodeWrapper::GetText() const
{
    if (!m_pNode)
        return std::string();
    CBstr text;
    // The DOM joins the text of all descendants, so an element with child elements gives their
    // text too.
    Check(m_pNode->get_text(text.Receive()));
    return text::WideToUtf8(text.View());
}

void CXmlNodeWrapper::SetText(const std::string& text) const
{
    if (!m_pNode)
        return;
    Check(m_pNode->put_text(CBstr(text::Utf8ToWide(text)).Get()));
}

XmlNodeRef CXmlNodeWrapper::InsertChild(long index, const std::string& name) const
{
    if (!m_pNode)
        xml::ThrowComError(E_POINTER);
    ComPtr<IXMLDOMDocument> doc;
    Check(m_pNode->get_ownerDocument(&doc));
    if (!doc)
        return nullptr;
    XmlNodeRef created;
    Check(doc->createNode(CVariant::Short(NODE_ELEMENT).Get(), CBstr(text::Utf8ToWide(name)).Get(),
                          CBstr(L"").Get(), &created));
    if (!created)
        xml::ThrowComError(E_POINTER);
    XmlNodeRef inserted;
    // The index counts text nodes and comments as well as elements. With three children, index 1
    // puts the new element before the second child, while index 3 finds none and appends.
    if (XmlNodeRef before = GetChild(index))
        Check(m_pNode->insertBefore(created.Get(), CVariant::Dispatch(before.Get()).Get(),
                                    &inserted));
    else
        Check(m_pNode->appendChild(created.Get(), &inserted));
    return inserted;
}

std::string CXmlNodeWrapper::GetAttribute(const std::string& name) const
{
    if (!m_pNode)
        return {};
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    Check(m_pNode->get_attributes(&attributes));
    if (!attributes)
        return {};
    XmlNodeRef attribute;
    Check(attributes->getNamedItem(CBstr(text::Utf8ToWide(name)).Get(), &attribute));
    // A missing attribute makes an empty wrapper, whose GetText gives "", so callers cannot tell
    // it from an attribute with an empty value.
    return CXmlNodeWrapper(attribute, TRUE).GetText();
}

XmlNodeRef CXmlNodeWrapper::PreviousSibling() const
{
    if (!m_pNode)
        return nullptr;
    XmlNodeRef previous;
    Check(m_pNode->get_previousSibling(&previous));
    return previous;
}

bool CXmlNodeWrapper::IsIndentation() const
{
    if (!m_pNode)
        return false;
    DOMNodeType type = NODE_INVALID;
    Check(m_pNode->get_nodeType(&type));
    if (type != NODE_TEXT)
        return false;
    const std::string text = GetText();
    // A text node without a single character counts as indentation too, since nothing in it
    // differs from the blanks looked for.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void CXmlNodeWrapper::SetAttribute(const std::string& name, const std::string& value) const
{
    if (!m_pNode)
        xml::ThrowComError(E_POINTER);
    ComPtr<IXMLDOMDocument> doc;
    Check(m_pNode->get_ownerDocument(&doc));
    if (!doc)
        return;
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    Check(m_pNode->get_attributes(&attributes));
    if (!attributes)
        return;
    ComPtr<IXMLDOMAttribute> attribute;
    Check(doc->createAttribute(CBstr(text::Utf8ToWide(name)).Get(), &attribute));
    if (!attribute)
        return;
    // The value is set before the attribute joins the element, so a failure here leaves the
    // element as it was.
    Check(attribute->put_text(CBstr(text::Utf8ToWide(value)).Get()));
    XmlNodeRef replaced;
    Check(attributes->setNamedItem(attribute.Get(), &replaced));
}
