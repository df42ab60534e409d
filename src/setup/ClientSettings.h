// Writing the form's values into the client's settings document, and the
// commit: all of it saved, or the document and the file left as they were.
#pragma once

#include "setup/ClientChoices.h"
#include "setup/SetupChoices.h"
#include "xml/XmlDocumentWrapper.h"
#include "xml/XmlNodeWrapper.h"
#include "xml/XmlTransaction.h"

#include <functional>
#include <string>

// What the commit writes: the user's choices as they were made, and what
// the package and the installation decide around them.
struct ClientSettingsValues
{
    SetupChoices choices;
    std::string descriptionMode; // "Segm", "IP" or a text of its own
    std::string clientMode;      // "VKX" writes the address into ExternalIp
    std::string installDir;      // the language file's folder
};

// root: the document element; settings: its Settings child, which must hold a
// node. Every change goes through changes, so that it can be taken back.
// Raises what the XML layer raises.
void ApplyClientSettings(CXmlNodeWrapper& root, CXmlNodeWrapper& settings,
                         const ClientSettingsValues& values, CXmlTransaction& changes);

// The texts the commit writes that no XML file can hold.
enum ClientSettingsField
{
    FieldNone,
    FieldNick,
    FieldDescription,
    FieldDownloadDir,
    FieldInstallDir,
};
ClientSettingsField FindUnwritableField(const ClientSettingsValues& values);

enum CommitStatus
{
    CommitSaved,
    CommitNoSettings, // the document element has no Settings child
    CommitBadValue,   // a value XML cannot hold: see field
    CommitNotChanged, // the DOM refused a change: see domStatus
    CommitNotSaved,   // see saveError
};

struct CommitResult
{
    CommitStatus status = CommitSaved;
    ClientSettingsField field = FieldNone;
    HRESULT domStatus = S_OK;
    XmlSaveError saveError;
    // With CommitSaved: the edit found nothing to change, and nothing was
    // written.
    bool unchanged = false;
    // The changes could not be taken back and the file could not be read
    // again: doc is no longer the file, and may not be saved or changed.
    bool documentLost = false;
};

// Applies the values to doc and saves it in place. Only CommitSaved leaves
// doc changed; any other result leaves the file as it was, and doc as it was
// loaded (taken back, or where the DOM refuses that, read again from the
// unchanged file), so that the next attempt writes exactly what this one
// would have. Where even that fails, documentLost says so, for this attempt
// and every later one, which writes nothing.
CommitResult CommitClientSettings(CXmlDocumentWrapper& doc, const ClientSettingsValues& values);

// Makes its changes to the document element root and its Settings child
// through changes, and answers whether it made any. Raises what the XML
// layer raises.
using SettingsEdit =
    std::function<bool(CXmlNodeWrapper& root, CXmlNodeWrapper& settings, CXmlTransaction& changes)>;

// The commit of any edit, under CommitClientSettings' promises: saved whole,
// or the file and doc as they were. An edit that changes nothing leaves the
// file unwritten, answering CommitSaved with unchanged set.
CommitResult CommitSettingsEdit(CXmlDocumentWrapper& doc, const SettingsEdit& edit);

// The path LanguageFile takes: the installation folder and the language's
// file.
std::string LanguageFilePath(const std::string& installDir, ClientLanguage language);

// Takes changes back; where the DOM refuses a step, reads doc again from
// its file, which a failed commit has left unchanged. False when neither
// worked: doc is then no longer the file.
bool RestoreLoadedDocument(CXmlDocumentWrapper& doc, CXmlTransaction& changes);
