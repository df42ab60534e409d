#include "setup/SetupConfig.h"

#include "xml/XmlNodeWrapper.h"

namespace
{

struct Entry
{
    const char* element;
    std::string SetupConfig::*field;
};

// The element names are the ones installers already ship, spelling included.
const Entry kInterface[] = {
    {"Caption", &SetupConfig::caption},
    {"OnWhiteText1", &SetupConfig::headerTitle},
    {"OnWhiteText2", &SetupConfig::headerText},
    {"UseLocal", &SetupConfig::useLocal},
    {"ShareDownloads", &SetupConfig::shareDownloads},
    {"Next", &SetupConfig::next},
    {"Brose", &SetupConfig::browse},
    {"NickFiled", &SetupConfig::nickLabel},
    {"IPHelp", &SetupConfig::ipHint},
    {"IPFiled", &SetupConfig::ipLabel},
    {"NickHelp", &SetupConfig::nickHint},
    {"DownloadPath", &SetupConfig::downloadLabel},
};

// Optional message texts: only a non-empty element replaces the built-in one.
struct MessageEntry
{
    const char* element;
    std::string* (*field)(MessageTexts&);
};

const MessageEntry kMessages[] = {
    {"WrongIP", [](MessageTexts& m) { return &m.badIP.text; }},
    {"WrongIPCaption", [](MessageTexts& m) { return &m.badIP.caption; }},
    {"RussianNick", [](MessageTexts& m) { return &m.cyrillicNick.text; }},
    {"RussianNickCaption", [](MessageTexts& m) { return &m.cyrillicNick.caption; }},
    {"WrongNick", [](MessageTexts& m) { return &m.badNick.text; }},
    {"WrongNickCaption", [](MessageTexts& m) { return &m.badNick.caption; }},
    {"NoSettings", [](MessageTexts& m) { return &m.noSettings.text; }},
    {"NoSettingsCaption", [](MessageTexts& m) { return &m.noSettings.caption; }},
    {"CannotSave", [](MessageTexts& m) { return &m.cannotSave.text; }},
    {"CannotSaveCaption", [](MessageTexts& m) { return &m.cannotSave.caption; }},
    {"TryAgain", [](MessageTexts& m) { return &m.tryAgain; }},
};

std::string TextOf(const CXmlNodeWrapper& section, CXmlNodeWrapper& element, const char* name)
{
    element.Assign(section.FindChild(name));
    return element.GetText();
}

int FlagOf(const CXmlNodeWrapper& section, CXmlNodeWrapper& element, const char* name)
{
    return TextOf(section, element, name) == "0" ? 0 : 1;
}

} // namespace

SetupConfig ReadSetupConfig(CXmlDocumentWrapper& doc)
{
    SetupConfig config;
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper section(root.FindChild("Interface"), TRUE);
    CXmlNodeWrapper element(nullptr, TRUE);
    for (const Entry& entry : kInterface)
        config.*entry.field = TextOf(section, element, entry.element);
    for (const MessageEntry& entry : kMessages)
    {
        std::string text = TextOf(section, element, entry.element);
        if (!text.empty())
            *entry.field(config.messages) = std::move(text);
    }
    config.messages.causeInSystemWords = !TextOf(section, element, "CannotSave").empty();

    section.Assign(root.FindChild("PreSettings"));
    config.defDownloads = TextOf(section, element, "DefDownloads");
    config.defShareDownloads = FlagOf(section, element, "DefShareDownloads");
    config.defUseLocal = FlagOf(section, element, "DefUseLocal");

    section.Assign(root.FindChild("Settings"));
    config.description = TextOf(section, element, "Description");
    config.clientMode = TextOf(section, element, "ClientMode");
    return config;
}

bool LoadSetupConfig(CXmlDocumentWrapper& doc, const std::string& path, SetupConfig& config)
{
    try
    {
        if (!doc.Load(path) || !doc.HasDocument())
            return false;
        config = ReadSetupConfig(doc);
        return true;
    }
    catch (const _com_error&)
    {
        return false;
    }
}
