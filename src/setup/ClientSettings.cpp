#include "setup/ClientSettings.h"

#include "setup/DescriptionText.h"

namespace
{

// Find, else insert: a missing element becomes the parent's first child.
void WriteElement(CXmlNodeWrapper& parent, CXmlNodeWrapper& element, const char* name,
                  const std::string& text)
{
    element.Assign(parent.FindChild(name));
    if (!element.HasNode())
        element.Assign(parent.InsertChild(0, name));
    element.SetText(text);
}

} // namespace

void ApplyClientSettings(CXmlNodeWrapper& root, CXmlNodeWrapper& settings,
                         const ClientSettingsValues& values)
{
    CXmlNodeWrapper element(nullptr, TRUE);
    WriteElement(settings, element, "Nick", values.nick);
    WriteElement(settings, element, "Description",
                 MakeDescriptionText(values.descriptionMode, values.ip));
    WriteElement(settings, element, "DownloadDirectory", values.downloadDir);

    // The address goes only where the client mode expects it; it is never created.
    element.Assign(settings.FindChild(values.clientMode == "VKX" ? "ExternalIp" : "Server"));
    element.SetText(values.ip);

    WriteElement(settings, element, "LanguageFile",
                 values.installDir + (values.useRussian ? "\\russian.xml" : "\\english.xml"));

    CXmlNodeWrapper share(root.FindChild("Share"), TRUE);
    if (!share.HasNode())
        share.Assign(root.InsertChild(0, "Share"));
    if (values.shareDownloads)
    {
        element.Assign(share.InsertChild(0, "Directory"));
        element.SetAttribute("Virtual", "Downloads");
        element.SetText(values.downloadDir);
    }
}
