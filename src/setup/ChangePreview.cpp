#include "setup/ChangePreview.h"

#include "setup/CommitRules.h"
#include "text/Utf8.h"

#include <algorithm>
#include <map>

namespace
{

// Each child element's name, first of its name only, with its text.
std::vector<std::pair<std::string, std::string>> ElementTexts(const CXmlNodeWrapper& parent)
{
    std::vector<std::pair<std::string, std::string>> texts;
    XmlNodeRef child;
    xml::Check(parent.Get()->get_firstChild(&child));
    for (; child; child =
                      [&]
                  {
                      XmlNodeRef next;
                      xml::Check(child->get_nextSibling(&next));
                      return next;
                  }())
    {
        DOMNodeType type = NODE_INVALID;
        xml::Check(child->get_nodeType(&type));
        if (type != NODE_ELEMENT)
            continue;
        xml::CBstr name;
        xml::Check(child->get_nodeName(name.Receive()));
        std::string utf8 = text::WideToUtf8(name.View());
        const bool seen = std::any_of(texts.begin(), texts.end(),
                                      [&](const auto& entry) { return entry.first == utf8; });
        if (!seen)
            texts.emplace_back(std::move(utf8), CXmlNodeWrapper(child, TRUE).GetText());
    }
    return texts;
}

// A share may hold thousands of folders: counted from the list, not walked.
long CountChildren(const CXmlNodeWrapper& parent)
{
    xml::ComPtr<IXMLDOMNodeList> children;
    xml::Check(parent.Get()->get_childNodes(&children));
    long count = 0;
    if (children)
        xml::Check(children->get_length(&count));
    return count;
}

} // namespace

bool PreviewClientSettings(CXmlDocumentWrapper& doc, const ClientSettingsValues& values,
                           std::vector<SettingChange>& changes)
{
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper settings(root.FindChild(kSettingsElement), TRUE);
    if (!settings.HasNode())
        return false;
    const auto before = ElementTexts(settings);
    CXmlNodeWrapper share(root.FindChild(kShareElement), TRUE);
    const bool hadShare = share.HasNode();
    const long sharedBefore = hadShare ? CountChildren(share) : 0;

    CXmlTransaction transaction; // everything is taken back when it ends
    ApplyClientSettings(root, settings, values, transaction);

    const std::map<std::string, std::string> was(before.begin(), before.end());
    for (const auto& [name, text] : ElementTexts(settings))
    {
        const auto old = was.find(name);
        if (old == was.end())
            changes.push_back({std::string(kSettingsElement) + "/" + name, "", text, true});
        else if (old->second != text)
            changes.push_back(
                {std::string(kSettingsElement) + "/" + name, old->second, text, false});
    }
    share.Assign(root.FindChild(kShareElement));
    if (!hadShare)
        changes.push_back({kShareElement, "", "", true});
    if (CountChildren(share) > sharedBefore)
        changes.push_back({std::string(kShareElement) + "/" + kSharedFolderElement, "",
                           values.downloadDir, true});
    return true;
}
