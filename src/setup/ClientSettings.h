// Writing the form's values into the client's settings document.
#pragma once

#include "xml/XmlNodeWrapper.h"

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
// node. Raises what the XML layer raises; the document may then be half changed.
void ApplyClientSettings(CXmlNodeWrapper& root, CXmlNodeWrapper& settings,
                         const ClientSettingsValues& values);
