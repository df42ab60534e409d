/*
 * Fills the start values in two steps: the address comes from the machine's list with or without a
 * config, then a config, when there is one, replaces the other defaults.
 */
#include "setup/StartValues.h"

std::optional<size_t> StartAddressIndex(const std::vector<std::string>& addresses)
{
    // Without this, size() - 1 would wrap round; three addresses give index 2.
    if (addresses.empty())
        return std::nullopt;
    return addresses.size() - 1;
}

StartValues MakeStartValues(const SetupConfig* config, const std::vector<std::string>& addresses)
{
    StartValues values;
    if (const std::optional<size_t> index = StartAddressIndex(addresses))
        values.choices.ip = addresses[*index];
    if (!config)
        return values; // the built-in texts and folder, sharing off, the Russian interface on
    values.choices.downloadDir = config->defDownloads;
    values.choices.sharing = config->defShareDownloads;
    values.choices.language = config->defUseLocal;
    values.description = config->description;
    values.clientMode = config->clientMode;
    values.messages = config->messages;
    values.texts = config->texts;
    return values;
}
