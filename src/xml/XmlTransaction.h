// Changes to a loaded document that can be taken back exactly. Each change is
// recorded as it is made; unless Commit() comes first, the destructor undoes
// them, newest first. Nothing is copied: replaced content is set aside as the
// nodes themselves and put back.
#pragma once

#include "xml/XmlNodeWrapper.h"

#include <vector>

class CXmlTransaction
{
public:
    CXmlTransaction() = default;
    ~CXmlTransaction();
    CXmlTransaction(const CXmlTransaction&) = delete;
    CXmlTransaction& operator=(const CXmlTransaction&) = delete;

    // CXmlNodeWrapper::InsertChild, recorded.
    XmlNodeRef InsertChild(const CXmlNodeWrapper& parent, long index, const std::string& name);
    // Takes child, a node of parent, out of the document, recorded with the
    // place it came from.
    void RemoveChild(const CXmlNodeWrapper& parent, const XmlNodeRef& child);
    // CXmlNodeWrapper::SetText, recorded; nothing for an empty wrapper.
    void SetText(const CXmlNodeWrapper& node, const std::string& text);

    // The changes stay.
    void Commit() { m_changes.clear(); }
    // Undoes every change, newest first. False when the DOM refused a step:
    // the document is then not as it was.
    bool Rollback() noexcept;

private:
    struct Change
    {
        XmlNodeRef parent;                  // where the change was made
        XmlNodeRef inserted;                // a new child of parent, or null
        XmlNodeRef removed;                 // a former child of parent, or null
        XmlNodeRef removedBefore;           // the sibling it stood before; null: last
        std::vector<XmlNodeRef> oldContent; // parent's children before its text was set
    };
    static void Undo(const Change& change);

    std::vector<Change> m_changes;
};
