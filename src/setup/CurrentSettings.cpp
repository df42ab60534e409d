#include "setup/CurrentSettings.h"

#include "folder/PathChecks.h"
#include "setup/CommitRules.h"

namespace
{

std::optional<std::string> TextOf(const CXmlNodeWrapper& parent, const char* name)
{
    const CXmlNodeWrapper element(parent.FindChild(name), TRUE);
    if (!element.HasNode())
        return std::nullopt;
    return element.GetText();
}

} // namespace

CurrentSettings ReadCurrentSettings(const CXmlNodeWrapper& root, const std::string& clientMode)
{
    CurrentSettings current;
    current.addressElement = AddressElement(clientMode);
    const CXmlNodeWrapper settings(root.FindChild(kSettingsElement), TRUE);
    if (!settings.HasNode())
        return current;
    current.nick = TextOf(settings, kNickElement);
    current.address = TextOf(settings, current.addressElement.c_str());
    current.downloadDir = TextOf(settings, kDownloadDirectoryElement);
    current.languageFile = TextOf(settings, kLanguageFileElement);
    if (current.languageFile)
    {
        if (const LanguageName* language = LanguageOfFile(*current.languageFile))
            current.language = language->language;
    }
    if (current.downloadDir)
    {
        const CXmlNodeWrapper share(root.FindChild(kShareElement), TRUE);
        current.shared = !DownloadsEntries(share, *current.downloadDir).empty();
    }
    return current;
}

std::vector<XmlNodeRef> DownloadsEntries(const CXmlNodeWrapper& share, const std::string& folder)
{
    std::vector<XmlNodeRef> entries;
    for (XmlNodeRef& node : share.ChildElements())
    {
        const CXmlNodeWrapper entry(node, TRUE);
        if (entry.GetName() == kSharedFolderElement &&
            entry.GetAttribute(kVirtualAttribute) == kDownloadsVirtual &&
            IsSameFolderText(entry.GetText(), folder))
            entries.push_back(std::move(node));
    }
    return entries;
}
