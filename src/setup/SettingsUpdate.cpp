/*
 * Writes the given values into a Zorvan.xml tree and keeps its Downloads entries in step with the
 * download folder. UpdateSettings notes the old folder, writes the values under Settings, carries
 * the old folder's entries over to a new one, and turns sharing on or off last. The helpers share
 * one list of changes, and each edit of a node that was already there goes through the caller's
 * transaction, which can take it back.
 */
#include "setup/SettingsUpdate.h"

#include "folder/PathChecks.h"
#include "setup/CommitRules.h"
#include "setup/CurrentSettings.h"

namespace
{

const std::string kEntryName = std::string(kShareElement) + "/" + kSharedFolderElement;

// The commit's find, else insert; created only where create says so.
void Write(CXmlNodeWrapper& settings, const char* name, const std::optional<std::string>& value,
           bool create, CXmlTransaction& changes, std::vector<SettingChange>& done)
{
    if (!value)
        return;
    const std::string path = std::string(kSettingsElement) + "/" + name;
    CXmlNodeWrapper element(settings.FindChild(name), TRUE);
    if (!element.HasNode())
    {
        if (!create)
            return;
        // Position 0 puts the element in front, so several missing ones end up in reverse order of
        // writing: Nick and then Description leaves Description first.
        element.Assign(changes.InsertChild(settings, 0, name));
        changes.SetText(element, *value);
        done.push_back({path, "", *value, true});
        return;
    }
    const std::string before = element.GetText();
    // An equal text is not set again, so it neither counts as a change nor causes a save.
    if (before == *value)
        return;
    changes.SetText(element, *value);
    done.push_back({path, before, *value});
}

void RemoveEntry(CXmlNodeWrapper& share, const XmlNodeRef& entry, CXmlTransaction& changes,
                 std::vector<SettingChange>& done)
{
    // The text and the neighbour are fetched while the entry is still in the tree; once removed,
    // it has no previous sibling to ask for.
    const CXmlNodeWrapper node(entry, TRUE);
    const CXmlNodeWrapper indentation(node.PreviousSibling(), TRUE);
    done.push_back({kEntryName, node.GetText(), "", false, true});
    // Its line goes with it, not only the element. The indentation first:
    // taken back last, it then never lands beside another text node, which
    // some DOMs would merge it into.
    if (indentation.IsIndentation())
        changes.RemoveChild(share, indentation.Get());
    changes.RemoveChild(share, entry);
}

// The old download folder's entries, where the folder changes.
void MoveEntries(CXmlNodeWrapper& share, const std::string& oldFolder, const SettingsUpdate& update,
                 CXmlTransaction& changes, std::vector<SettingChange>& done)
{
    // The caller has checked that a new folder is given; dereferencing an unset one would be
    // undefined.
    const std::string& newFolder = *update.downloadDir;
    // Decided once, before an entry is altered. Take two entries for the old folder and none for
    // the new: both are moved. Asked again inside the loop, the first moved entry would count as
    // sharing the new folder and the second would be dropped.
    const bool drop =
        update.sharing == DownloadSharing::Off || !DownloadsEntries(share, newFolder).empty();
    for (const XmlNodeRef& entry : DownloadsEntries(share, oldFolder))
    {
        if (drop)
        {
            RemoveEntry(share, entry, changes, done);
            continue;
        }
        const CXmlNodeWrapper node(entry, TRUE);
        // Noted before the text is set, since the old folder is read from the node itself.
        done.push_back({kEntryName, node.GetText(), newFolder});
        changes.SetText(node, newFolder);
    }
}

void Share(CXmlNodeWrapper& root, CXmlNodeWrapper& share, const std::string& folder,
           CXmlTransaction& changes, std::vector<SettingChange>& done)
{
    if (!DownloadsEntries(share, folder).empty())
        return;
    if (!share.HasNode())
    {
        share.Assign(changes.InsertChild(root, 0, kShareElement));
        done.push_back({kShareElement, "", "", true});
    }
    // A new element: taking it out again takes its attribute and text too.
    const CXmlNodeWrapper entry(changes.InsertChild(share, 0, kSharedFolderElement), TRUE);
    entry.SetAttribute(kVirtualAttribute, kDownloadsVirtual);
    entry.SetText(folder);
    done.push_back({kEntryName, "", folder, true});
}

} // namespace

std::vector<SettingChange> UpdateSettings(CXmlNodeWrapper& root, CXmlNodeWrapper& settings,
                                          const SettingsUpdate& update, CXmlTransaction& changes)
{
    std::vector<SettingChange> done;
    // Must come before the writes: they replace DownloadDirectory, and without the old text its
    // entries could no longer be found.
    const CXmlNodeWrapper folderElement(settings.FindChild(kDownloadDirectoryElement), TRUE);
    const std::optional<std::string> oldFolder =
        folderElement.HasNode() ? std::optional<std::string>(folderElement.GetText())
                                : std::nullopt;

    Write(settings, kNickElement, update.nick, true, changes, done);
    Write(settings, kDescriptionElement, update.description, true, changes, done);
    Write(settings, kDownloadDirectoryElement, update.downloadDir, true, changes, done);
    Write(settings, update.addressElement.c_str(), update.address, false, changes, done);
    Write(settings, kLanguageFileElement, update.languageFile, true, changes, done);

    CXmlNodeWrapper share(root.FindChild(kShareElement), TRUE);
    if (update.downloadDir && oldFolder && !IsSameFolderText(*oldFolder, *update.downloadDir))
        MoveEntries(share, *oldFolder, update, changes, done);
    // The folder in force after the writes: the new one, else the one the file had.
    const std::optional<std::string>& folder = update.downloadDir ? update.downloadDir : oldFolder;
    if (!update.sharing || !folder)
        return done;
    // An entry moved above already names the new folder, so Share finds it and adds no second one.
    if (*update.sharing == DownloadSharing::On)
        Share(root, share, *folder, changes, done);
    else
    {
        // When the folder changes as well, MoveEntries has dropped the old folder's entries; this
        // loop takes those that name the new one.
        for (const XmlNodeRef& entry : DownloadsEntries(share, *folder))
            RemoveEntry(share, entry, changes, done);
    }
    return done;
}
