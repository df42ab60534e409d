#include "setup/ChangePreview.h"

#include "setup/ApplySetup.h"
#include "setup/CommitMessages.h"
#include "setup/CommitRules.h"

#include <algorithm>
#include <map>

namespace
{

// Each child element's name, first of its name only, with its text.
std::vector<std::pair<std::string, std::string>> ElementTexts(const CXmlNodeWrapper& parent)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (XmlNodeRef& node : parent.ChildElements())
    {
        const CXmlNodeWrapper child(std::move(node), TRUE);
        std::string name = child.GetName();
        const bool seen = std::any_of(texts.begin(), texts.end(),
                                      [&](const auto& entry) { return entry.first == name; });
        if (!seen)
            texts.emplace_back(std::move(name), child.GetText());
    }
    return texts;
}

} // namespace

std::string DescribeChange(const SettingChange& change)
{
    return change.element + ": " + (change.created ? "(new)" : "'" + change.before + "'") + " → " +
           (change.removed ? "(removed)" : "'" + change.after + "'");
}

RunReport ReportDryRun(const std::vector<SettingChange>& changes, const CommitResult& failure,
                       const std::string& settingsPath, const MessageTexts& texts)
{
    RunReport report;
    if (failure.status != CommitSaved)
        return report.Refuse(ApplyNotWritten,
                             DescribeCommitFailure(failure, settingsPath, texts).text);
    for (const SettingChange& change : changes)
        report.Say(DescribeChange(change));
    report.Say(std::string(changes.empty() ? "nothing would change; " : "") +
               "dry run: nothing written");
    return report;
}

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
    const long sharedBefore = hadShare ? share.CountChildren() : 0;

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
    if (share.CountChildren() > sharedBefore)
        changes.push_back({std::string(kShareElement) + "/" + kSharedFolderElement, "",
                           values.choices.downloadDir, true});
    return true;
}
