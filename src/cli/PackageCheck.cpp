#include "cli/PackageCheck.h"

#include "cli/SettingsFileCheck.h"
#include "cli/SetupFileCheck.h"
#include "setup/LoadFailureText.h"
#include "setup/SettingsNames.h"
#include "setup/SetupConfig.h"
#include "setup/SetupFile.h"
#include "text/Utf8.h"
#include "xml/DocumentOutline.h"
#include "xml/Outline.h"
#include "xml/XmlDocumentWrapper.h"

#include <algorithm>

namespace cli
{
namespace
{

bool Exists(const std::string& path)
{
    return ::GetFileAttributesW(text::Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// After the program's own loader has had the file: says why a refused file
// was refused, or reads a loaded one's outline for the positions of what
// follows. False when there is nothing to check further.
bool ReadLoaded(const std::string& path, bool loaded, XmlLoadError error, CXmlDocumentWrapper& doc,
                const char* consequence, const CFindings& findings,
                std::vector<xml::OutlineElement>& outline)
{
    if (!loaded)
    {
        findings.Add(error.line, error.column, Severity::Error,
                     DescribeLoadFailure(error) + ": " + consequence);
        return false;
    }
    // The file has no DTD, or the loader would have refused it.
    xml::ParseProblem problem;
    switch (xml::ReadOutline(text::Utf8ToWide(path), outline, problem))
    {
    case xml::OutlineResult::Read:
        return true;
    case xml::OutlineResult::Unavailable:
        // No parser that can be told to refuse a DTD: the document's own
        // elements, without positions.
        outline.clear();
        try
        {
            xml::ReadOutline(doc, outline);
        }
        catch (const _com_error& e)
        {
            findings.Add(0, 0, Severity::Error,
                         DescribeLoadFailure(ParserFailure(e.Error())) + ": " + consequence);
            return false;
        }
        return !outline.empty();
    case xml::OutlineResult::Refused:
        break;
    }
    XmlLoadError refused;
    refused.failure = problem.dtd ? XmlLoadFailure::HasDtd : XmlLoadFailure::NotWellFormed;
    refused.reason = problem.reason;
    findings.Add(problem.line, problem.column, Severity::Error,
                 DescribeLoadFailure(refused) + ": " + consequence);
    return false;
}

// tavik.xml, read as the window reads it; answers its client mode.
std::string CheckSetupPart(const std::string& folder, std::vector<Finding>& all)
{
    const CFindings findings(kSetupFileName, all);
    const std::string path = folder + "\\" + kSetupFileName;
    if (!Exists(path))
    {
        findings.Add(0, 0, Severity::Note, "none: the window shows its built-in Russian texts");
        return {};
    }
    CXmlDocumentWrapper doc;
    SetupConfig config;
    XmlLoadError error;
    const bool loaded = LoadSetupConfig(doc, path, config, &error);
    std::vector<xml::OutlineElement> outline;
    if (!ReadLoaded(path, loaded, error, doc, "the window would show its built-in Russian texts",
                    findings, outline))
        return {};
    return CheckSetupFile(outline, findings);
}

void CheckSettingsPart(const std::string& folder, const std::string& clientMode,
                       std::vector<Finding>& all)
{
    const CFindings findings(kSettingsFileName, all);
    const std::string path = folder + "\\" + kSettingsFileName;
    if (!Exists(path))
    {
        findings.Add(0, 0, Severity::Error, std::string("missing: ") + kSettingsRefusedConsequence);
        return;
    }
    CXmlDocumentWrapper doc;
    XmlLoadError error;
    const bool loaded = doc.TryLoad(path, &error);
    std::vector<xml::OutlineElement> outline;
    if (ReadLoaded(path, loaded, error, doc, kSettingsRefusedConsequence, findings, outline))
        CheckSettingsFile(outline, path, clientMode, findings);
}

} // namespace

std::vector<Finding> CheckPackage(const std::string& folder)
{
    std::vector<Finding> findings;
    const std::string clientMode = CheckSetupPart(folder, findings);
    CheckSettingsPart(folder, clientMode, findings);
    return findings;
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
