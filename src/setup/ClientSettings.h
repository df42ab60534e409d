// Writing the form's values into the client's settings document, and the
// commit: all of it saved, or the document and the file left as they were.
#pragma once

#include "xml/XmlDocumentWrapper.h"
#include "xml/XmlNodeWrapper.h"
#include "xml/XmlTransaction.h"

#include <string>

// The form's values as the commit reads them; references into the form.
struct ClientSettingsValues
{
    const std::string& nick;
    const std::string& ip;
    const std::string& descriptionMode;
    const std::string& clientMode;
    const std::string& downloadDir;
    int shareDownloads;
    int useRussian;
    const std::string& installDir;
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
    CommitNotChanged, // the DOM refused a change
    CommitNotSaved,   // see saveError
};

struct CommitResult
{
    CommitStatus status = CommitSaved;
    ClientSettingsField field = FieldNone;
    XmlSaveError saveError;
};

// Applies the values to doc and saves it in place. Only CommitSaved leaves
// doc changed; any other result leaves doc and its file as they were, so that
// the next attempt writes exactly what this one would have.
CommitResult CommitClientSettings(CXmlDocumentWrapper& doc, const ClientSettingsValues& values);
