#include "cli/SettingsFileCheck.h"

#include "cli/ClaimablePaths.h"
#include "cli/NameSuggestion.h"
#include "setup/SettingsNames.h"
#include "setup/CommitRules.h"
#include "setup/SetupFile.h"
#include "text/Utf8.h"
#include "xml/Declaration.h"
#include "file/WholeFile.h"

#include <algorithm>

namespace cli
{
namespace
{

void CheckDeclaredEncoding(const std::string& path, const CFindings& findings)
{
    std::string bytes;
    if (!file::ReadWholeFile(text::Utf8ToWide(path), bytes))
        return;
    const std::string name = Lower(xml::DeclaredEncoding(bytes));
    if (name.empty())
        return;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const bool utf8 = text::IsValidUtf8(bytes);
    const bool namesUtf8 = xml::NamesUtf8(name);
    if (!namesUtf8 && !ascii && utf8 && name != "utf-16")
        findings.Add(1, 1, Severity::Warning,
                     "declares " + name +
                         " but its bytes are UTF-8: letters beyond ASCII would "
                         "read wrong");
    if (bytes.rfind(xml::kUtf8Bom, 0) == 0 && !namesUtf8)
        findings.Add(1, 1, Severity::Warning,
                     "starts with a UTF-8 byte order mark but declares " + name);
}

} // namespace

void CheckSettingsFile(const std::vector<xml::OutlineElement>& outline, const std::string& path,
                       const std::string& clientMode, const CFindings& findings)
{
    CheckDeclaredEncoding(path, findings);
    const auto settings = std::find_if(outline.begin(), outline.end(),
                                       [](const xml::OutlineElement& e)
                                       { return e.depth == 1 && e.name == kSettingsElement; });
    if (settings == outline.end())
    {
        findings.Add(&outline[0], Severity::Error,
                     std::string("no '") + kSettingsElement + "' under the root '" +
                         outline[0].name + "': tavik would have nowhere to write the settings");
        return;
    }
    const int index = static_cast<int>(settings - outline.begin());
    for (const xml::OutlineElement& e : outline)
        if (e.parent == index &&
            (e.name == kDownloadDirectoryElement || e.name == kLanguageFileElement))
            WarnIfClaimable(&e, findings);
    const bool vkx = clientMode == kClientModeExternalIp;
    const char* address = AddressElement(clientMode);
    const bool found = std::any_of(outline.begin(), outline.end(),
                                   [&](const xml::OutlineElement& e)
                                   { return e.parent == index && e.name == address; });
    if (!found)
        findings.Add(
            &*settings, Severity::Warning,
            std::string("no '") + address +
                "' in Settings: the address would not be "
                "written" +
                (vkx ? std::string(" (") + kClientModeElement + " " + kClientModeExternalIp + ")"
                     : ""));
}

} // namespace cli
