#include "cli/SetupFileCheck.h"

#include "cli/ClaimablePaths.h"
#include "cli/NameSuggestion.h"
#include "cli/TextFit.h"
#include "folder/PathChecks.h"
#include "setup/CommitRules.h"
#include "setup/SetupFile.h"
#include "setup/WindowTexts.h"

#include <algorithm>

namespace cli
{
namespace
{

using Outline = std::vector<xml::OutlineElement>;

// The first of each section, which is the one tavik reads: indices into the
// outline, -1 for none.
struct Sections
{
    int interfaceSection = -1;
    int preSettings = -1;
    int settings = -1;
};

struct SectionName
{
    const char* name;
    int Sections::*index;
};
const SectionName kSections[] = {
    {kInterfaceSection, &Sections::interfaceSection},
    {kPreSettingsSection, &Sections::preSettings},
    {kSettingsSection, &Sections::settings},
};

bool IsSectionName(const std::string& name)
{
    return std::any_of(std::begin(kSetupSections), std::end(kSetupSections),
                       [&](const char* section) { return name == section; });
}

std::vector<std::string> ElementsOf(const std::string& section)
{
    std::vector<std::string> names;
    for (const SetupFileElement& element : SetupFileElements())
    {
        if (section == element.section)
            names.push_back(element.element);
    }
    return names;
}

// section's child called name, or null.
const xml::OutlineElement* Find(const Outline& outline, int section, const char* name)
{
    if (section < 0)
        return nullptr;
    for (const xml::OutlineElement& e : outline)
    {
        if (e.parent == section && e.name == name)
            return &e;
    }
    return nullptr;
}

class CSetupFileCheck
{
public:
    CSetupFileCheck(const Outline& outline, const CFindings& findings)
        : m_outline(outline), m_findings(findings)
    {
    }

    std::string Run()
    {
        for (size_t i = 0; i < m_outline.size(); ++i)
        {
            const xml::OutlineElement& e = m_outline[i];
            if (e.depth == 1)
                CheckSection(e, static_cast<int>(i));
            else if (e.depth == 2)
                CheckElement(e);
            else if (e.depth > 2 && IsSectionName(e.name))
                m_findings.Add(&e, Severity::Warning,
                               "section '" + e.name +
                                   "' is too deep: tavik reads the root's children only");
        }
        CheckMissingTexts();
        CheckTextWidths();
        CheckValues();
        return ClientMode();
    }

private:
    void CheckSection(const xml::OutlineElement& e, int index)
    {
        const auto known = std::find_if(std::begin(kSections), std::end(kSections),
                                        [&](const SectionName& s) { return e.name == s.name; });
        if (known == std::end(kSections))
        {
            std::vector<std::string> names;
            for (const SectionName& section : kSections)
                names.push_back(section.name);
            m_findings.Add(&e, Severity::Warning,
                           "unknown section '" + e.name + "', ignored" + DidYouMean(e.name, names));
            return;
        }
        int& first = m_sections.*(known->index);
        if (first >= 0)
        {
            m_findings.Add(&e, Severity::Warning,
                           "second section '" + e.name + "': tavik reads only the first");
            return;
        }
        first = index;
    }

    void CheckElement(const xml::OutlineElement& e)
    {
        const bool inASection =
            std::any_of(std::begin(kSections), std::end(kSections),
                        [&](const SectionName& s) { return m_sections.*(s.index) == e.parent; });
        if (!inASection)
        {
            if (IsSectionName(e.name))
                m_findings.Add(&e, Severity::Warning,
                               "section '" + e.name +
                                   "' is one level too deep: tavik reads the root's children "
                                   "only");
            return; // inside an unknown or repeated section: said there
        }
        const std::string& sectionName = m_outline[e.parent].name;
        const std::vector<std::string> known = ElementsOf(sectionName);
        if (std::find(known.begin(), known.end(), e.name) == known.end())
        {
            m_findings.Add(&e, Severity::Warning,
                           "unknown element '" + e.name + "' in " + sectionName + ", ignored" +
                               DidYouMean(e.name, known));
            return;
        }
        const std::pair<int, std::string> key{e.parent, e.name};
        if (std::find(m_seen.begin(), m_seen.end(), key) != m_seen.end())
        {
            m_findings.Add(&e, Severity::Warning,
                           "second '" + e.name + "': tavik reads only the first");
            return;
        }
        m_seen.push_back(key);
    }

    void CheckMissingTexts() const
    {
        const xml::OutlineElement* where = m_sections.interfaceSection >= 0
                                               ? &m_outline[m_sections.interfaceSection]
                                               : &m_outline[0];
        for (const WindowText& text : WindowTexts())
        {
            if (!Find(m_outline, m_sections.interfaceSection, text.element))
                m_findings.Add(where, Severity::Warning,
                               std::string("no '") + text.element + "' in " + kInterfaceSection +
                                   ": " + text.what + " will be empty");
        }
    }

    void CheckTextWidths() const
    {
        for (const WindowText& text : WindowTexts())
        {
            const xml::OutlineElement* e =
                Find(m_outline, m_sections.interfaceSection, text.element);
            if (!e)
                continue;
            if (text.place == TextPlace::Caption || text.place == TextPlace::Label)
            {
                const int room = TextRoom(text.control);
                const int width = TextWidth(e->text);
                if (room > 0 && width > room)
                    m_findings.Add(e, Severity::Warning,
                                   std::string("the text of '") + text.element + "' is " +
                                       std::to_string(width) + " pixels wide in a " +
                                       std::to_string(room) +
                                       "-pixel control at 96 DPI: it would be cut off");
            }
            else if (text.place == TextPlace::HeaderTitle || text.place == TextPlace::HeaderText)
            {
                const int room = HeaderRoom();
                const int width = HeaderTextWidth(e->text, text.place);
                if (room > 0 && width > room)
                    m_findings.Add(e, Severity::Warning,
                                   std::string("the header line '") + text.element + "' is " +
                                       std::to_string(width) + " pixels wide, " +
                                       std::to_string(room) +
                                       " fit before the picture at 96 DPI: it would run under it");
            }
        }
    }

    // Where a section's index is kept, by the section's name.
    int SectionIndex(const char* name) const
    {
        for (const SectionName& section : kSections)
        {
            if (std::string(name) == section.name)
                return m_sections.*(section.index);
        }
        return -1;
    }

    // Folders the picker would refuse, and what the commit makes of each
    // value it interprets.
    void CheckValues() const
    {
        for (const SetupFileElement& row : SetupFileElements())
        {
            const xml::OutlineElement* e = Find(m_outline, SectionIndex(row.section), row.element);
            if (!e)
                continue;
            if (row.kind == SetupValueKind::Folder && !IsFolderPathText(e->text))
                m_findings.Add(e, Severity::Warning,
                               std::string(row.element) + " '" + e->text +
                                   "' is not a folder the folder picker would accept (a "
                                   "drive-absolute path of valid names, such as C:\\Downloads)");
            else if (row.kind == SetupValueKind::Folder)
                WarnIfClaimable(e, m_findings);
            if (!row.meaning)
                continue;
            std::string note = row.meaning(row, e->text);
            if (!note.empty())
                m_findings.Add(e, Severity::Note, std::move(note));
        }
    }

    std::string ClientMode() const
    {
        const xml::OutlineElement* e = Find(m_outline, m_sections.settings, kClientModeElement);
        return e ? e->text : std::string();
    }

    const Outline& m_outline;
    const CFindings& m_findings;
    Sections m_sections;
    std::vector<std::pair<int, std::string>> m_seen; // (section, element) already read
};

} // namespace

std::string CheckSetupFile(const Outline& outline, const CFindings& findings)
{
    return CSetupFileCheck(outline, findings).Run();
}

} // namespace cli
