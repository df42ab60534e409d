/*
 * Makes changes to a DOM tree and keeps for each a record from which Undo can reverse it. The
 * filled fields tell the kind of change: inserted for a new child, removed for one taken out,
 * neither for replaced text. Rollback goes from the newest record to the oldest because a record
 * is valid only for the tree as its own change left it: the sibling in removedBefore may itself
 * have been removed later and must be back first.
 */
#include "xml/XmlTransaction.h"

#include <exception>

using xml::Check;

namespace
{

// Takes every child out of node, in order, and hands them over.
void DetachChildren(IXMLDOMNode* node, std::vector<XmlNodeRef>& into)
{
    for (;;)
    {
        // The first child is asked for anew each round, since removing one makes the next sibling
        // the first.
        XmlNodeRef child;
        Check(node->get_firstChild(&child));
        if (!child)
            return;
        XmlNodeRef removed;
        Check(node->removeChild(child.Get(), &removed));
        into.push_back(removed ? removed : child);
    }
}

} // namespace

CXmlTransaction::~CXmlTransaction()
{
    // After Commit the list is empty and this does nothing. Rollback is noexcept, so no DOM error
    // can leave the destructor; its answer is lost here, so a caller who needs it calls Rollback
    // itself.
    Rollback();
}

XmlNodeRef CXmlTransaction::InsertChild(const CXmlNodeWrapper& parent, long index,
                                        const std::string& name)
{
    XmlNodeRef inserted = parent.InsertChild(index, name);
    if (inserted)
        m_changes.push_back({parent.Get(), inserted, nullptr, nullptr, {}});
    return inserted;
}

void CXmlTransaction::RemoveChild(const CXmlNodeWrapper& parent, const XmlNodeRef& child)
{
    if (!parent.HasNode() || !child)
        xml::ThrowComError(E_POINTER);
    XmlNodeRef next;
    // Read before the removal, because a node outside the tree has no siblings.
    Check(child->get_nextSibling(&next));
    XmlNodeRef removed;
    Check(parent.Get()->removeChild(child.Get(), &removed));
    m_changes.push_back({parent.Get(), nullptr, removed ? removed : child, next, {}});
}

void CXmlTransaction::SetText(const CXmlNodeWrapper& node, const std::string& text)
{
    if (!node.HasNode())
        return;
    // Recorded before anything moves, so that a failure half-way is undone too.
    m_changes.push_back({node.Get(), nullptr, nullptr, nullptr, {}});
    DetachChildren(node.Get(), m_changes.back().oldContent);
    node.SetText(text);
}

void CXmlTransaction::Undo(const Change& change)
{
    XmlNodeRef removed;
    if (change.inserted)
    {
        Check(change.parent->removeChild(change.inserted.Get(), &removed));
        return;
    }
    if (change.removed)
    {
        XmlNodeRef restored;
        if (change.removedBefore)
            Check(change.parent->insertBefore(
                change.removed.Get(), xml::CVariant::Dispatch(change.removedBefore.Get()).Get(),
                &restored));
        else
            Check(change.parent->appendChild(change.removed.Get(), &restored));
        return;
    }
    std::vector<XmlNodeRef> written;
    // The nodes taken out here are dropped with the local vector; the old ones then return in
    // their recorded order.
    DetachChildren(change.parent.Get(), written);
    for (const XmlNodeRef& child : change.oldContent)
    {
        XmlNodeRef appended;
        Check(change.parent->appendChild(child.Get(), &appended));
    }
}

bool CXmlTransaction::Rollback() noexcept
{
    bool complete = true;
    while (!m_changes.empty())
    {
        try
        {
            Undo(m_changes.back());
        }
        catch (...)
        {
            // A refused step does not stop the older ones from being undone. The record is dropped
            // either way, so the loop ends.
            complete = false;
        }
        m_changes.pop_back();
    }
    return complete;
}
