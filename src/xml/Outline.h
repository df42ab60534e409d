// A file's elements with where each starts, read by the DOM library's own SAX
// parser: what a checker needs to point at a line. Nothing else is read.
#pragma once

#include <string>
#include <vector>

namespace xml
{

struct OutlineElement
{
    std::string name;
    int depth = 0;   // 0: the root
    int parent = -1; // index of the enclosing element
    int line = 0;    // where its start tag is, as the parser counts (1-based)
    int column = 0;
    std::string text; // its own character data, child elements' left out
};

struct ParseProblem
{
    int line = 0; // 0: no position
    int column = 0;
    std::string reason;
};

// False when the file cannot be read or is not well-formed (problem says
// where and why); elements then holds what came before. A DTD is not read.
bool ReadOutline(const std::wstring& path, std::vector<OutlineElement>& elements,
                 ParseProblem& problem);

} // namespace xml
