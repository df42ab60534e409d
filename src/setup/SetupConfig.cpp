#include "setup/SetupConfig.h"

#include "xml/XmlNodeWrapper.h"

namespace
{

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

std::string ElementText(const CXmlNodeWrapper& section, CXmlNodeWrapper& element, const char* name)
{
    element.Assign(section.FindChild(name));
    return element.GetText();
}

int FlagOf(const CXmlNodeWrapper& section, CXmlNodeWrapper& element, const char* name)
{
    return ElementText(section, element, name) == "0" ? 0 : 1;
}

} // namespace

SetupConfig ReadSetupConfig(CXmlDocumentWrapper& doc)
{
    SetupConfig config;
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper section(root.FindChild("Interface"), TRUE);
    CXmlNodeWrapper element(nullptr, TRUE);
    for (size_t i = 0; i < kWindowTextCount; ++i)
        config.texts[i] = ElementText(section, element, WindowTexts()[i].element);
    for (const MessageEntry& entry : kMessages)
    {
        std::string text = ElementText(section, element, entry.element);
        if (!text.empty())
            *entry.field(config.messages) = std::move(text);
    }
    config.messages.causeInSystemWords = !ElementText(section, element, "CannotSave").empty();

    section.Assign(root.FindChild("PreSettings"));
    config.defDownloads = ElementText(section, element, "DefDownloads");
    config.defShareDownloads = FlagOf(section, element, "DefShareDownloads");
    config.defUseLocal = FlagOf(section, element, "DefUseLocal");

    section.Assign(root.FindChild("Settings"));
    config.description = ElementText(section, element, "Description");
    config.clientMode = ElementText(section, element, "ClientMode");
    return config;
}

bool LoadSetupConfig(CXmlDocumentWrapper& doc, const std::string& path, SetupConfig& config,
                     XmlLoadError* error)
{
    try
    {
        if (!doc.TryLoad(path, error))
            return false;
        config = ReadSetupConfig(doc);
        return true;
    }
    catch (const _com_error& e)
    {
        if (error)
            *error = ParserFailure(e.Error());
        return false;
    }
}

const std::vector<SetupConfigElement>& SetupConfigElements()
{
    static const std::vector<SetupConfigElement> elements = []
    {
        std::vector<SetupConfigElement> all;
        for (const WindowText& text : WindowTexts())
            all.push_back({"Interface", text.element, text.what});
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
