#include "cli/PackageCheck.h"

#include "cli/LoadFailureText.h"
#include "cli/TextFit.h"
#include "resource.h"

#include "folder/PathChecks.h"
#include "setup/SetupConfig.h"
#include "text/Utf8.h"
#include "xml/Declaration.h"
#include "xml/Outline.h"
#include "xml/WholeFile.h"
#include "xml/XmlDocumentWrapper.h"

#include <algorithm>
#include <cctype>

namespace cli
{
namespace
{

const char* const kSections[] = {"Interface", "PreSettings", "Settings"};

// The window's controls that show an Interface text in one line.
const std::pair<const char*, int> kLabelledControls[] = {
    {"UseLocal", IDC_USE_RUSSIAN},
    {"ShareDownloads", IDC_SHARE},
    {"Next", IDOK},
    {"Brose", IDC_BROWSE},
    {"NickFiled", IDC_NICK_LABEL},
    {"IPHelp", IDC_IP_HINT},
    {"IPFiled", IDC_IP_LABEL},
    {"NickHelp", IDC_NICK_HINT},
    {"DownloadPath", IDC_DOWNLOAD_LABEL},
};

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The known name close to name: the same letters in another case, or at most
// two edits away; "" when none is.
std::string Closest(const std::string& name, const std::vector<std::string>& known)
{
    std::string best;
    size_t bestDistance = 3;
    for (const std::string& candidate : known)
    {
        if (Lower(candidate) == Lower(name))
            return candidate;
        const size_t distance = EditDistance(name, candidate);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

std::string DidYouMean(const std::string& name, const std::vector<std::string>& known)
{
    const std::string closest = Closest(name, known);
    return closest.empty() ? std::string() : "; did you mean '" + closest + "'?";
}

std::vector<std::string> ElementsOf(const std::string& section)
{
    std::vector<std::string> names;
    for (const SetupConfigElement& element : SetupConfigElements())
    {
        if (section == element.section)
            names.push_back(element.element);
    }
    return names;
}

class CChecker
{
public:
    explicit CChecker(std::string folder) : m_folder(std::move(folder)) {}

    std::vector<Finding> Run()
    {
        CheckSetupFile();
        CheckSettingsFile();
        return std::move(m_findings);
    }

private:
    void Add(const char* file, int line, int column, Severity severity, std::string text)
    {
        m_findings.push_back({file, line, column, severity, std::move(text)});
    }
    void Add(const char* file, const xml::OutlineElement* at, Severity severity, std::string text)
    {
        Add(file, at ? at->line : 0, at ? at->column : 0, severity, std::move(text));
    }

    // Loads path as tavik.exe does; on refusal says why, with the parser's
    // position where it has one. False when the file does not load.
    bool Load(const char* file, Severity severity, const char* consequence,
              std::vector<xml::OutlineElement>& outline)
    {
        const std::string path = m_folder + "\\" + file;
        if (::GetFileAttributesW(text::Utf8ToWide(path).c_str()) == INVALID_FILE_ATTRIBUTES)
        {
            Add(file, 0, 0, severity, std::string("missing: ") + consequence);
            return false;
        }
        CXmlDocumentWrapper doc;
        XmlLoadError error;
        if (!doc.TryLoad(path, &error))
        {
            Add(file, error.line, error.column, severity,
                DescribeLoadFailure(error) + ": " + consequence);
            return false;
        }
        // The file has no DTD, or the DOM would have refused it; the outline
        // is read for the positions of what follows.
        xml::ParseProblem problem;
        switch (xml::ReadOutline(text::Utf8ToWide(path), outline, problem))
        {
        case xml::OutlineResult::Read:
            return true;
        case xml::OutlineResult::Unavailable:
            outline.clear();
            try
            {
                xml::ReadOutline(doc, outline);
            }
            catch (const _com_error& e)
            {
                error.failure = XmlLoadFailure::ParserFailed;
                error.status = e.Error();
                Add(file, 0, 0, severity, DescribeLoadFailure(error) + ": " + consequence);
                return false;
            }
            return !outline.empty();
        case xml::OutlineResult::Refused:
            break;
        }
        Add(file, problem.line, problem.column, severity,
            (problem.dtd ? "it has a DTD (<!DOCTYPE>), which tavik refuses"
                         : "not well-formed: " + problem.reason) +
                ": " + consequence);
        return false;
    }

    void CheckSetupFile()
    {
        if (::GetFileAttributesW(text::Utf8ToWide(m_folder + "\\tavik.xml").c_str()) ==
            INVALID_FILE_ATTRIBUTES)
        {
            Add("tavik.xml", 0, 0, Severity::Note,
                "none: the window shows its built-in Russian texts");
            return;
        }
        std::vector<xml::OutlineElement> outline;
        if (!Load("tavik.xml", Severity::Error, "the window would show its built-in Russian texts",
                  outline))
            return;
        const std::vector<std::string> sections(std::begin(kSections), std::end(kSections));
        std::vector<std::pair<int, std::string>> seenElements; // (section index, name)
        std::vector<int> firstSection(3, -1);
        for (size_t i = 0; i < outline.size(); ++i)
        {
            const xml::OutlineElement& e = outline[i];
            if (e.depth == 1)
                CheckSection(e, static_cast<int>(i), sections, firstSection);
            else if (e.depth == 2)
                CheckElement(outline, e, firstSection, seenElements);
            else if (e.depth > 2 &&
                     std::find(sections.begin(), sections.end(), e.name) != sections.end())
                Add("tavik.xml", &e, Severity::Warning,
                    "section '" + e.name + "' is too deep: tavik reads the root's children only");
        }
        CheckMissingTexts(outline, firstSection);
        CheckTextWidths(outline, firstSection);
        CheckValues(outline, firstSection);
    }

    void CheckSection(const xml::OutlineElement& e, int index,
                      const std::vector<std::string>& sections, std::vector<int>& firstSection)
    {
        const auto known = std::find(sections.begin(), sections.end(), e.name);
        if (known == sections.end())
        {
            Add("tavik.xml", &e, Severity::Warning,
                "unknown section '" + e.name + "', ignored" + DidYouMean(e.name, sections));
            return;
        }
        const size_t which = static_cast<size_t>(known - sections.begin());
        if (firstSection[which] >= 0)
        {
            Add("tavik.xml", &e, Severity::Warning,
                "second section '" + e.name + "': tavik reads only the first");
            return;
        }
        firstSection[which] = index;
    }

    void CheckElement(const std::vector<xml::OutlineElement>& outline, const xml::OutlineElement& e,
                      const std::vector<int>& firstSection,
                      std::vector<std::pair<int, std::string>>& seenElements)
    {
        const auto section = std::find(firstSection.begin(), firstSection.end(), e.parent);
        if (section == firstSection.end())
        {
            if (std::find(std::begin(kSections), std::end(kSections), e.name) !=
                std::end(kSections))
                Add("tavik.xml", &e, Severity::Warning,
                    "section '" + e.name +
                        "' is one level too deep: tavik reads the root's "
                        "children only");
            return; // inside an unknown or repeated section: said there
        }
        const int which = static_cast<int>(section - firstSection.begin());
        const std::string& sectionName = outline[e.parent].name;
        const std::vector<std::string> known = ElementsOf(sectionName);
        if (std::find(known.begin(), known.end(), e.name) == known.end())
        {
            Add("tavik.xml", &e, Severity::Warning,
                "unknown element '" + e.name + "' in " + sectionName + ", ignored" +
                    DidYouMean(e.name, known));
            return;
        }
        const std::pair<int, std::string> key{which, e.name};
        if (std::find(seenElements.begin(), seenElements.end(), key) != seenElements.end())
        {
            Add("tavik.xml", &e, Severity::Warning,
                "second '" + e.name + "': tavik reads only the first");
            return;
        }
        seenElements.push_back(key);
    }

    const xml::OutlineElement* Find(const std::vector<xml::OutlineElement>& outline, int section,
                                    const char* name) const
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

    void CheckMissingTexts(const std::vector<xml::OutlineElement>& outline,
                           const std::vector<int>& firstSection)
    {
        const xml::OutlineElement* where =
            firstSection[0] >= 0 ? &outline[firstSection[0]] : &outline[0];
        for (const SetupConfigElement& element : SetupConfigElements())
        {
            if (!element.labels || Find(outline, firstSection[0], element.element))
                continue;
            Add("tavik.xml", where, Severity::Warning,
                std::string("no '") + element.element + "' in Interface: " + element.labels +
                    " will be empty");
        }
    }

    void CheckTextWidths(const std::vector<xml::OutlineElement>& outline,
                         const std::vector<int>& firstSection)
    {
        for (const auto& [name, id] : kLabelledControls)
        {
            const xml::OutlineElement* e = Find(outline, firstSection[0], name);
            const int room = e ? TextRoom(id) : 0;
            const int width = e ? TextWidth(e->text) : 0;
            if (room > 0 && width > room)
                Add("tavik.xml", e, Severity::Warning,
                    std::string("the text of '") + name + "' is " + std::to_string(width) +
                        " pixels wide in a " + std::to_string(room) +
                        "-pixel control at 96 DPI: it would be cut off");
        }
        for (const char* name : {"OnWhiteText1", "OnWhiteText2"})
        {
            const xml::OutlineElement* e = Find(outline, firstSection[0], name);
            const int room = e ? HeaderRoom() : 0;
            const int width = e ? HeaderTextWidth(e->text, name[11] == '1') : 0;
            if (room > 0 && width > room)
                Add("tavik.xml", e, Severity::Warning,
                    std::string("the header line '") + name + "' is " + std::to_string(width) +
                        " pixels wide, " + std::to_string(room) +
                        " fit before the picture at 96 DPI: it would run under it");
        }
    }

    void CheckValues(const std::vector<xml::OutlineElement>& outline,
                     const std::vector<int>& firstSection)
    {
        for (const char* flag : {"DefShareDownloads", "DefUseLocal"})
        {
            const xml::OutlineElement* e = Find(outline, firstSection[1], flag);
            if (e && e->text != "0" && e->text != "1")
                Add("tavik.xml", e, Severity::Note,
                    std::string(flag) + " '" + e->text +
                        "' is taken as 1 (on): only 0 turns it off");
        }
        if (const xml::OutlineElement* e = Find(outline, firstSection[1], "DefDownloads"))
        {
            // The window writes a picked folder with a backslash after it.
            std::string folder = e->text;
            if (folder.size() > 3 && folder.back() == '\\')
                folder.pop_back();
            if (CPathChecks::CheckOrCreatePath(folder.c_str(), true) != FolderOK)
                Add("tavik.xml", e, Severity::Warning,
                    "DefDownloads '" + e->text +
                        "' is not a folder the folder picker would accept (a drive-absolute "
                        "path of valid names, such as C:\\Downloads)");
        }
        if (const xml::OutlineElement* e = Find(outline, firstSection[2], "Description"))
        {
            const std::string& mode = e->text;
            Add("tavik.xml", e, Severity::Note,
                mode == "Segm" ? "Description 'Segm': the client's Description gets the third "
                                 "number of the address"
                : mode == "IP"
                    ? "Description 'IP': the client's Description gets the address"
                    : "Description: the client's Description is the text '" + mode + "'" +
                          (Lower(mode) == "segm" || Lower(mode) == "ip"
                               ? " (Segm and IP are told apart by case)"
                               : ""));
        }
        if (const xml::OutlineElement* e = Find(outline, firstSection[2], "ClientMode"))
        {
            m_bVkx = e->text == "VKX";
            Add("tavik.xml", e, Severity::Note,
                m_bVkx ? "ClientMode 'VKX': the address goes into ExternalIp"
                       : "ClientMode '" + e->text + "': the address goes into Server" +
                             (Lower(e->text) == "vkx" ? " (only VKX, in capitals, means ExternalIp)"
                                                      : ""));
        }
    }

    void CheckSettingsFile()
    {
        std::vector<xml::OutlineElement> outline;
        if (!Load("Zorvan.xml", Severity::Error, "tavik would refuse to start", outline))
            return;
        CheckDeclaredEncoding();
        int settings = -1;
        for (size_t i = 0; i < outline.size() && settings < 0; ++i)
        {
            if (outline[i].depth == 1 && outline[i].name == "Settings")
                settings = static_cast<int>(i);
        }
        if (settings < 0)
        {
            Add("Zorvan.xml", &outline[0], Severity::Error,
                "no 'Settings' under the root '" + outline[0].name +
                    "': tavik would have nowhere to write the settings");
            return;
        }
        const char* address = m_bVkx ? "ExternalIp" : "Server";
        if (!Find(outline, settings, address))
            Add("Zorvan.xml", &outline[settings], Severity::Warning,
                std::string("no '") + address + "' in Settings: the address would not be written" +
                    (m_bVkx ? " (ClientMode VKX)" : ""));
    }

    void CheckDeclaredEncoding()
    {
        std::string bytes;
        if (!xml::ReadWholeFile(text::Utf8ToWide(m_folder + "\\Zorvan.xml"), bytes))
            return;
        const std::string name = Lower(xml::DeclaredEncoding(bytes));
        if (name.empty())
            return;
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const bool utf8 = text::IsValidUtf8(bytes);
        const bool namesUtf8 = name == "utf-8" || name == "utf8";
        if (!namesUtf8 && !ascii && utf8 && name != "utf-16")
            Add("Zorvan.xml", 1, 1, Severity::Warning,
                "declares " + name +
                    " but its bytes are UTF-8: letters beyond ASCII would "
                    "read wrong");
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0 && !namesUtf8)
            Add("Zorvan.xml", 1, 1, Severity::Warning,
                "starts with a UTF-8 byte order mark but declares " + name);
    }

    std::string m_folder;
    std::vector<Finding> m_findings;
    bool m_bVkx = false;
};

} // namespace

std::vector<Finding> CheckPackage(const std::string& folder)
{
    return CChecker(folder).Run();
}

std::string FormatFinding(const Finding& finding)
{
    std::string where = finding.file + ":";
    if (finding.line > 0)
        where += std::to_string(finding.line) + ":" + std::to_string(finding.column) + ":";
    const char* kind = finding.severity == Severity::Error     ? "error"
                       : finding.severity == Severity::Warning ? "warning"
                                                               : "note";
    return where + " " + kind + ": " + finding.text;
}

int CheckExitCode(const std::vector<Finding>& findings)
{
    int code = 0;
    for (const Finding& finding : findings)
        code = std::max(code, finding.severity == Severity::Error     ? 2
                              : finding.severity == Severity::Warning ? 1
                                                                      : 0);
    return code;
}

} // namespace cli
