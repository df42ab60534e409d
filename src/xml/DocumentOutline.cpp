/*
 * Flattens a loaded DOM into a vector of elements in document order, by recursion from the root.
 * An element is appended before its children are visited, so a parent's index is smaller than its
 * children's. A document without a root adds nothing.
 */
#include "xml/DocumentOutline.h"

#include "text/Utf8.h"
#include "xml/ChildNodes.h"

namespace xml
{
namespace
{

void CollectElements(IXMLDOMNode* node, int depth, int parent,
                     std::vector<OutlineElement>& elements)
{
    // An index, not a reference: the recursion below appends to the same vector and may move its
    // elements.
    const int index = static_cast<int>(elements.size());
    {
        OutlineElement element;
        CBstr name;
        Check(node->get_nodeName(name.Receive()));
        element.name = text::WideToUtf8(name.View());
        element.depth = depth;
        element.parent = parent;
        elements.push_back(std::move(element));
    }
    ForEachChild(node,
                 [&](const ComPtr<IXMLDOMNode>& child, DOMNodeType type)
                 {
                     if (type == NODE_ELEMENT)
                         CollectElements(child.Get(), depth + 1, index, elements);
                     else if (type == NODE_TEXT || type == NODE_CDATA_SECTION)
                     {
                         CBstr value;
                         Check(child->get_text(value.Receive()));
                         // Only direct text is gathered: an element holding x, a child with y,
                         // then z gets "xz", and the child gets "y".
                         elements[index].text += text::WideToUtf8(value.View());
                     }
                     return true;
                 });
}

} // namespace

void ReadOutline(CXmlDocumentWrapper& doc, std::vector<OutlineElement>& elements)
{
    const XmlNodeRef root = doc.GetRootNode();
    if (root)
        CollectElements(root.Get(), 0, -1, elements);
}

} // namespace xml
