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
    int line = 0;    // where its start tag is, as the parser counts (1-based); 0: not known
    int column = 0;
    std::string text; // its own character data, child elements' left out
};

struct ParseProblem
{
    int line = 0; // 0: no position
    int column = 0;
    std::string reason;
    bool dtd = false; // the file has a DTD, which is never read
};

enum class OutlineResult
{
    Read,        // the whole file, well-formed
    Refused,     // cannot be read, not well-formed or with a DTD: problem says which
    Unavailable, // no SAX parser that can be told to refuse a DTD: nothing was parsed
};

// Reads path's elements in document order. On Refused, elements holds what
// came before the problem. A parser that cannot be told to refuse a DTD is
// not used at all, so that no entity of a package's file is ever expanded.
OutlineResult ReadOutline(const std::wstring& path, std::vector<OutlineElement>& elements,
                          ParseProblem& problem);

// The same for a document's bytes already read.
OutlineResult ReadBytesOutline(const std::string& bytes, std::vector<OutlineElement>& elements,
                               ParseProblem& problem);

// The deepest element's depth in elements (0: the root alone), -1 for none.
int DeepestLevel(const std::vector<OutlineElement>& elements);

} // namespace xml
