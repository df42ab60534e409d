#include "setup/StartValues.h"

StartValues MakeStartValues(const SetupConfig* config, const std::string& address)
{
    StartValues values;
    values.ip = address;
    if (!config)
        return values; // the built-in folder, sharing off, the Russian interface on
    values.downloadDir = config->defDownloads;
    values.shareDownloads = config->defShareDownloads;
    values.useRussian = config->defUseLocal;
    values.description = config->description;
    values.clientMode = config->clientMode;
    values.messages = config->messages;
    return values;
}
