#include "setup/ClientSettings.h"

#include "setup/CommitRules.h"
#include "setup/DescriptionText.h"
#include "xml/XmlChars.h"

namespace
{

std::string LanguageFile(const ClientSettingsValues& values)
{
    return LanguageFilePath(values.installDir, values.choices.language);
}

// Find, else insert: a missing element becomes the parent's first child.
void WriteElement(CXmlNodeWrapper& parent, CXmlNodeWrapper& element, const char* name,
                  const std::string& text, CXmlTransaction& changes)
{
    element.Assign(parent.FindChild(name));
    if (!element.HasNode())
        element.Assign(changes.InsertChild(parent, 0, name));
    changes.SetText(element, text);
}

} // namespace

void ApplyClientSettings(CXmlNodeWrapper& root, CXmlNodeWrapper& settings,
                         const ClientSettingsValues& values, CXmlTransaction& changes)
{
    const SetupChoices& choices = values.choices;
    CXmlNodeWrapper element(nullptr, TRUE);
    WriteElement(settings, element, kNickElement, choices.nick, changes);
    WriteElement(settings, element, kDescriptionElement,
                 MakeDescriptionText(values.descriptionMode, choices.ip), changes);
    WriteElement(settings, element, kDownloadDirectoryElement, choices.downloadDir, changes);

    // The address goes only where the client mode expects it; it is never created.
    element.Assign(settings.FindChild(AddressElement(values.clientMode)));
    changes.SetText(element, choices.ip);

    WriteElement(settings, element, kLanguageFileElement, LanguageFile(values), changes);

    CXmlNodeWrapper share(root.FindChild(kShareElement), TRUE);
    if (!share.HasNode())
        share.Assign(changes.InsertChild(root, 0, kShareElement));
    if (choices.sharing == DownloadSharing::On)
    {
        // A new element: taking it out again takes its attribute and text too.
        element.Assign(changes.InsertChild(share, 0, kSharedFolderElement));
        element.SetAttribute(kVirtualAttribute, kDownloadsVirtual);
        element.SetText(choices.downloadDir);
    }
}

std::string LanguageFilePath(const std::string& installDir, ClientLanguage language)
{
    return installDir + NameOf(language).file;
}

ClientSettingsField FindUnwritableField(const ClientSettingsValues& values)
{
    if (!xml::IsXmlText(values.choices.nick))
        return FieldNick;
    if (!xml::IsXmlText(MakeDescriptionText(values.descriptionMode, values.choices.ip)))
        return FieldDescription;
    if (!xml::IsXmlText(values.choices.downloadDir))
        return FieldDownloadDir;
    if (!xml::IsXmlText(LanguageFile(values)))
        return FieldInstallDir;
    return FieldNone; // the address is digits and dots by the time it gets here
}

bool RestoreLoadedDocument(CXmlDocumentWrapper& doc, CXmlTransaction& changes)
{
    return changes.Rollback() || doc.Reload();
}

CommitResult CommitClientSettings(CXmlDocumentWrapper& doc, const ClientSettingsValues& values)
{
    CommitResult result;
    result.field = FindUnwritableField(values);
    if (result.field != FieldNone && doc.HasFile())
    {
        result.status = CommitBadValue;
        return result;
    }
    return CommitSettingsEdit(
        doc,
        [&](CXmlNodeWrapper& root, CXmlNodeWrapper& settings, CXmlTransaction& changes)
        {
            ApplyClientSettings(root, settings, values, changes);
            return true;
        });
}

CommitResult CommitSettingsEdit(CXmlDocumentWrapper& doc, const SettingsEdit& edit)
{
    CommitResult result;
    if (!doc.HasFile())
    {
        // An earlier attempt could neither take its changes back nor read the
        // file again: nothing may be written from what the document holds.
        result.status = CommitNotSaved;
        result.saveError.failure = XmlSaveFailure::NoDocument;
        result.documentLost = true;
        return result;
    }
    CXmlTransaction changes;
    try
    {
        CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
        CXmlNodeWrapper settings(root.FindChild(kSettingsElement), TRUE);
        if (!settings.HasNode())
        {
            result.status = CommitNoSettings;
            return result;
        }
        result.unchanged = !edit(root, settings, changes);
    }
    catch (const _com_error& e)
    {
        result.status = CommitNotChanged;
        result.domStatus = e.Error();
        result.documentLost = !RestoreLoadedDocument(doc, changes);
        return result;
    }
    // Nothing to write: the file keeps its bytes and its times.
    if (result.unchanged)
        return result;
    if (!doc.Save("", &result.saveError))
    {
        result.status = CommitNotSaved;
        result.documentLost = !RestoreLoadedDocument(doc, changes);
        return result;
    }
    changes.Commit();
    return result;
}
