#include "MarkdownPage.h"

#include <algorithm>
#include <map>
#include <sstream>

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

namespace
{

bool IsFence(const std::string& line)
{
    return line.compare(0, 3, "```") == 0;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A table row's cells; none for a line that is not one.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
        return cells;
    std::string cell;
    for (size_t i = 1; i + 1 < line.size(); ++i)
    {
        if (line[i] == '|')
        {
            cells.push_back(cell);
            cell.clear();
        }
        else if (line[i] != '`')
        {
            cell += line[i];
        }
    }
    cells.push_back(cell);
    for (std::string& c : cells)
        c = Trimmed(c);
    return cells;
}

bool IsDelimiterRow(const std::vector<std::string>& cells)
{
    return !cells.empty() &&
           std::all_of(cells.begin(), cells.end(),
                       [](const std::string& c)
                       { return !c.empty() && c.find_first_not_of("-:") == std::string::npos; });
}

bool HasScheme(const std::string& target)
{
    const size_t colon = target.find(':');
    return colon != std::string::npos && colon > 1 &&
           target.find_first_of("/#") > colon; // "C:" would be one letter
}

} // namespace

std::vector<TableRow> TableWithHeader(const std::string& markdown,
                                      const std::vector<std::string>& header)
{
    const std::vector<std::string> lines = Lines(markdown);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
    {
        if (Cells(lines[i]) != header || !IsDelimiterRow(Cells(lines[i + 1])))
            continue;
        std::vector<TableRow> rows;
        for (size_t j = i + 2; j < lines.size(); ++j)
        {
            std::vector<std::string> cells = Cells(lines[j]);
            if (cells.empty())
                break;
            rows.push_back({std::move(cells), static_cast<int>(j) + 1});
        }
        return rows;
    }
    return {};
}

std::vector<PageLink> LocalLinks(const std::string& markdown)
{
    std::vector<PageLink> links;
    const std::vector<std::string> lines = Lines(markdown);
    bool code = false;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (IsFence(lines[i]))
            code = !code;
        if (code || IsFence(lines[i]))
            continue;
        const std::string& line = lines[i];
        bool inlineCode = false;
        for (size_t at = 0; at < line.size(); ++at)
        {
            if (line[at] == '`')
                inlineCode = !inlineCode;
            if (inlineCode || line.compare(at, 2, "](") != 0)
                continue;
            const size_t end = line.find(')', at + 2);
            if (end == std::string::npos)
                break;
            const std::string target = line.substr(at + 2, end - at - 2);
            if (!HasScheme(target))
                links.push_back({target, static_cast<int>(i) + 1});
            at = end;
        }
    }
    return links;
}

std::vector<std::string> HeadingAnchors(const std::string& markdown)
{
    std::vector<std::string> anchors;
    std::map<std::string, int> seen;
    bool code = false;
    for (const std::string& line : Lines(markdown))
    {
        if (IsFence(line))
            code = !code;
        if (code || line.empty() || line[0] != '#')
            continue;
        const size_t text = line.find_first_not_of('#');
        if (text == std::string::npos || line[text] != ' ')
            continue;
        std::string anchor;
        for (size_t i = text + 1; i < line.size(); ++i)
        {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            if (c >= 'A' && c <= 'Z')
                anchor += static_cast<char>(c - 'A' + 'a');
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                     c >= 0x80)
                anchor += static_cast<char>(c);
            else if (c == ' ')
                anchor += '-';
        }
        const int repeat = seen[anchor]++;
        anchors.push_back(repeat == 0 ? anchor : anchor + "-" + std::to_string(repeat));
    }
    return anchors;
}
