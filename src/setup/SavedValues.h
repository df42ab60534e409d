// The values tavik.exe saved into a staged copy of the package's Zorvan.xml,
// such as an installer's interface makes in the installing user's temporary
// folder before the installation, read back as values for a later step
// (tavikcli apply --values=FILE, the installer's properties). Only the values
// the window writes are taken, each then checked where it is used, as its
// option or property is. No path in the document is used as one: the
// language is taken from the name of the language file, not its folder.
#pragma once

#include "setup/GivenChoices.h"
#include "xml/XmlDocumentWrapper.h"

#include <string>

// Sets each value of given that is unset from doc; the address from the
// element that clientMode makes the commit write. False, with error saying
// what is wrong with the document (not naming it), on a document the window
// did not write. A failing DOM call raises _com_error.
bool TakeSavedValues(CXmlDocumentWrapper& doc, const std::string& clientMode, GivenChoices& given,
                     std::string& error);

// The client mode of folder's tavik.xml; "" when it has none or none loads.
// Needs COM initialised on the thread.
std::string ClientModeOf(const std::string& folder);
