#include "setup/SavedValues.h"

#include "setup/CommitRules.h"
#include "setup/InstallFolder.h"
#include "setup/SetupConfig.h"
#include "xml/XmlNodeWrapper.h"

#include <optional>

namespace
{

bool EndsWith(const std::string& text, const char* tail)
{
    const std::string end(tail);
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether share's first Directory is the download folder the commit shares.
bool SharesDownloads(CXmlNodeWrapper& share)
{
    CXmlNodeWrapper directory(share.FindChild(kSharedFolderElement), TRUE);
    if (!directory.HasNode())
        return false;
    xml::ComPtr<IXMLDOMNamedNodeMap> attributes;
    xml::Check(directory.Get()->get_attributes(&attributes));
    if (!attributes)
        return false;
    XmlNodeRef virtualName;
    xml::Check(attributes->getNamedItem(xml::CBstr(L"Virtual").Get(), &virtualName));
    return CXmlNodeWrapper(virtualName, TRUE).GetText() == "Downloads";
}

} // namespace

bool TakeSavedValues(CXmlDocumentWrapper& doc, const std::string& clientMode, GivenChoices& given,
                     std::string& error)
{
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper settings(root.FindChild(kSettingsElement), TRUE);
    if (!settings.HasNode())
    {
        error = "it has no Settings element";
        return false;
    }
    CXmlNodeWrapper element(settings.FindChild("LanguageFile"), TRUE);
    const std::string languageFile = element.GetText();
    std::optional<ClientLanguage> language;
    if (EndsWith(languageFile, "\\russian.xml"))
        language = ClientLanguage::Russian;
    else if (EndsWith(languageFile, "\\english.xml"))
        language = ClientLanguage::English;
    else
    {
        error = "its LanguageFile names neither russian.xml nor english.xml";
        return false;
    }
    if (!given.language)
        given.language = language;

    element.Assign(settings.FindChild("Nick"));
    if (!given.nick && element.HasNode())
        given.nick = element.GetText();
    element.Assign(settings.FindChild("DownloadDirectory"));
    if (!given.downloadDir && element.HasNode())
        given.downloadDir = element.GetText();
    element.Assign(settings.FindChild(AddressElement(clientMode)));
    if (!given.ip && element.HasNode())
        given.ip = element.GetText();
    CXmlNodeWrapper share(root.FindChild(kShareElement), TRUE);
    if (!given.sharing)
        given.sharing = SharesDownloads(share) ? DownloadSharing::On : DownloadSharing::Off;
    return true;
}

std::string ClientModeOf(const std::string& folder)
{
    CXmlDocumentWrapper setup;
    SetupConfig config;
    if (!LoadSetupConfig(setup, InstallationFolder(folder) + "\\tavik.xml", config))
        return std::string();
    return config.clientMode;
}
