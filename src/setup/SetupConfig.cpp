#include "setup/SetupConfig.h"

#include "xml/XmlNodeWrapper.h"

namespace
{

struct Entry
{
    const char* element;
    std::string SetupConfig::*field;
    const char* what; // what it labels in the window
};

// The element names are the ones installers already ship, spelling included.
const Entry kInterface[] = {
    {"Caption", &SetupConfig::caption, "the window title"},
    {"OnWhiteText1", &SetupConfig::headerTitle, "the bold line of the header"},
    {"OnWhiteText2", &SetupConfig::headerText, "the second line of the header"},
    {"UseLocal", &SetupConfig::useLocal, "the Russian-interface check box"},
    {"ShareDownloads", &SetupConfig::shareDownloads, "the share-the-folder check box"},
    {"Next", &SetupConfig::next, "the Next button"},
    {"Brose", &SetupConfig::browse, "the Browse button"},
    {"NickFiled", &SetupConfig::nickLabel, "the nick prompt"},
    {"IPHelp", &SetupConfig::ipHint, "the hint under the address"},
    {"IPFiled", &SetupConfig::ipLabel, "the address prompt"},
    {"NickHelp", &SetupConfig::nickHint, "the hint under the nick"},
    {"DownloadPath", &SetupConfig::downloadLabel, "the download folder prompt"},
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

const std::vector<SetupConfigElement>& SetupConfigElements()
{
    static const std::vector<SetupConfigElement> elements = []
    {
        std::vector<SetupConfigElement> all;
        for (const Entry& entry : kInterface)
            all.push_back({"Interface", entry.element, entry.what});
        for (const MessageEntry& entry : kMessages)
            all.push_back({"Interface", entry.element, nullptr});
        for (const char* name : {"DefDownloads", "DefShareDownloads", "DefUseLocal"})
            all.push_back({"PreSettings", name, nullptr});
        for (const char* name : {"Description", "ClientMode"})
            all.push_back({"Settings", name, nullptr});
        return all;
    }();
    return elements;
}
