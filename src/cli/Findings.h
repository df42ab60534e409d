// What tavikcli check tells a package builder, one finding a line.
#pragma once

#include "xml/Outline.h"

#include <string>
#include <vector>

namespace cli
{

enum class Severity
{
    Error,   // tavik would refuse to start or could not commit
    Warning, // the window or the commit would not do what was meant
    Note,    // what tavik makes of a value
};

struct Finding
{
    std::string file; // "tavik.xml" or "Zorvan.xml"
    int line = 0;     // 0: no position
    int column = 0;
    Severity severity = Severity::Note;
    std::string text;
};

// The findings of one file, pointed at its elements where they have a place.
class CFindings
{
public:
    CFindings(std::string file, std::vector<Finding>& into) : m_file(std::move(file)), m_into(into)
    {
    }

    void Add(int line, int column, Severity severity, std::string text) const
    {
        m_into.push_back({m_file, line, column, severity, std::move(text)});
    }
    void Add(const xml::OutlineElement* at, Severity severity, std::string text) const
    {
        Add(at ? at->line : 0, at ? at->column : 0, severity, std::move(text));
    }

private:
    std::string m_file;
    std::vector<Finding>& m_into;
};

} // namespace cli
