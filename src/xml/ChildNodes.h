// The one walk over a DOM node's children, for every reader that needs more
// than the first child of a name.
#pragma once

#include "xml/ComTypes.h"
#include "xml/Msxml.h"

namespace xml
{

// Calls visit(child, type) for each child of node, in document order, until
// visit answers false. Raises what the DOM raises.
template <class Visit> void ForEachChild(IXMLDOMNode* node, Visit visit)
{
    ComPtr<IXMLDOMNode> child;
    Check(node->get_firstChild(&child));
    while (child)
    {
        DOMNodeType type = NODE_INVALID;
        Check(child->get_nodeType(&type));
        if (!visit(child, type))
            return;
        ComPtr<IXMLDOMNode> next;
        Check(child->get_nextSibling(&next));
        child = std::move(next);
    }
}

} // namespace xml
