#include "setup/StartValues.h"

StartValues MakeStartValues(const SetupConfig* config, const std::string& address)
{
    StartValues values;
    values.ip = address;
    if (!config)
        return values; // the built-in texts and folder, sharing off, the Russian interface on
    values.downloadDir = config->defDownloads;
    values.sharing = SharingOf(config->defShareDownloads);
    values.language = LanguageOf(config->defUseLocal);
    values.description = config->description;
    values.clientMode = config->clientMode;
    values.messages = config->messages;
    values.texts = config->texts;
    return values;
}
