#include "ReadmeCommands.h"

#include "MarkdownPage.h"

#include <algorithm>
#include <sstream>

namespace
{

const char kOpen[] = "\xC2\xAB";  // «
const char kClose[] = "\xC2\xBB"; // »

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The «…» arguments of one line; false on text outside them.
bool ReadArguments(const std::string& line, std::vector<std::string>& arguments)
{
    size_t at = 0;
    for (;;)
    {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return true;
        if (line.compare(at, sizeof kOpen - 1, kOpen) != 0)
            return false;
        const size_t start = at + sizeof kOpen - 1;
        const size_t end = line.find(kClose, start);
        if (end == std::string::npos)
            return false;
        arguments.push_back(line.substr(start, end - start));
        at = end + sizeof kClose - 1;
    }
}

} // namespace

std::vector<DocumentedCommand> DocumentedCommands(const std::string& markdown)
{
    const std::vector<std::string> lines = Lines(markdown);
    std::vector<DocumentedCommand> commands;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (!StartsWith(lines[i], "<!-- ") || lines[i].find("-->") != std::string::npos)
            continue;
        DocumentedCommand command;
        command.line = static_cast<int>(i) + 1;
        const std::string kind = lines[i].substr(5);
        bool readable =
            !kind.empty() && kind.find(' ') == std::string::npos && i + 1 < lines.size();
        if (readable)
            command.commandLine = lines[++i];
        while (++i < lines.size() && lines[i] != "-->")
            readable = readable && ReadArguments(lines[i], command.arguments);
        if (readable && !command.arguments.empty())
            command.kind = kind;
        commands.push_back(command);
    }
    return commands;
}

std::vector<ShownLine> CodeBlockLines(const std::string& markdown)
{
    const std::vector<std::string> lines = Lines(markdown);
    std::vector<ShownLine> shown;
    bool inside = false;
    std::string fence;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (StartsWith(lines[i], "```"))
        {
            inside = !inside;
            fence = inside ? lines[i].substr(3) : std::string();
            continue;
        }
        if (!inside)
            continue;
        std::string text = lines[i];
        if (StartsWith(text, "> "))
            text.erase(0, 2);
        shown.push_back({text, fence, static_cast<int>(i) + 1});
    }
    return shown;
}

std::vector<ShownLine> UnmarkedCommandLines(const std::string& markdown)
{
    const std::vector<DocumentedCommand> commands = DocumentedCommands(markdown);
    std::vector<ShownLine> unmarked;
    for (const ShownLine& shown : CodeBlockLines(markdown))
    {
        // PowerShell builds the command line itself from its own parsing;
        // the marker's split is cmd's and the C run-time's.
        if (shown.fence == "sh" || shown.fence == "text" || shown.fence == "powershell" ||
            shown.text.find("tavikcli") == std::string::npos)
            continue;
        const bool marked = std::any_of(commands.begin(), commands.end(),
                                        [&](const DocumentedCommand& command)
                                        { return command.commandLine == shown.text; });
        if (!marked)
            unmarked.push_back(shown);
    }
    return unmarked;
}
