#include "setup/SavedValues.h"

#include "setup/CommitRules.h"
#include "setup/SettingsNames.h"
#include "setup/InstallFolder.h"
#include "setup/SetupConfig.h"
#include "setup/SetupFile.h"
#include "text/Utf8.h"
#include "xml/XmlNodeWrapper.h"

#include <optional>

namespace
{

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
    xml::Check(attributes->getNamedItem(xml::CBstr(text::Utf8ToWide(kVirtualAttribute)).Get(),
                                        &virtualName));
    return CXmlNodeWrapper(virtualName, TRUE).GetText() == kDownloadsVirtual;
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
    CXmlNodeWrapper element(settings.FindChild(kLanguageFileElement), TRUE);
    const LanguageName* language = LanguageOfFile(element.GetText());
    if (!language)
    {
        error = "its LanguageFile names neither " + LanguageFiles(" nor ");
        return false;
    }
    if (!given.language)
        given.language = language->language;

    element.Assign(settings.FindChild(kNickElement));
    if (!given.nick && element.HasNode())
        given.nick = element.GetText();
    element.Assign(settings.FindChild(kDownloadDirectoryElement));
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
    if (!LoadSetupConfig(setup, InstallationFolder(folder) + "\\" + kSetupFileName, config))
        return std::string();
    return config.clientMode;
}
