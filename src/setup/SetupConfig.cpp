/*
 * Reads tavik.xml into a SetupConfig by walking the table from SetupFileElements(), which says
 * where each value stands and how it is stored. LoadSetupConfig puts the loading in front and
 * turns a raised failure into false.
 */
#include "setup/SetupConfig.h"

#include "setup/SetupFile.h"
#include "xml/XmlNodeWrapper.h"

#include <string_view>

SetupConfig ReadSetupConfig(CXmlDocumentWrapper& doc)
{
    SetupConfig config;
    CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
    CXmlNodeWrapper section(nullptr, TRUE);
    CXmlNodeWrapper element(nullptr, TRUE);
    const char* sectionName = nullptr;
    size_t windowText = 0;
    for (const SetupFileElement& row : SetupFileElements())
    {
        // The section is looked up only when its name changes, so rows of one section should stand
        // together.
        if (!sectionName || std::string_view(row.section) != sectionName)
        {
            sectionName = row.section;
            section.Assign(root.FindChild(sectionName));
        }
        element.Assign(section.FindChild(row.element));
        std::string text = element.GetText();
        // Window texts go by position: the first such row fills texts[0], the next texts[1]. Other
        // rows store through their own fill.
        if (row.kind == SetupValueKind::WindowText)
            config.texts[windowText++] = std::move(text);
        else
            row.fill(config, std::move(text));
    }
    return config;
}

bool LoadSetupConfig(CXmlDocumentWrapper& doc, const std::string& path, SetupConfig& config,
                     XmlLoadError* error)
{
    try
    {
        if (!doc.TryLoad(path, error))
            return false;
        // The reader builds its own value, so a failure half-way never reaches config.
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
