// What the guide tests read from a markdown page besides its command lines:
// a table by its header, the page's links and the anchors its headings make.
// Pure text work, no file.
#pragma once

#include <string>
#include <vector>

// The page's lines, without their line ends (LF or CR LF).
std::vector<std::string> Lines(const std::string& text);

struct TableRow
{
    std::vector<std::string> cells; // trimmed, code quotes (`) taken off
    int line = 0;                   // from 1
};

// The rows of the first table whose header cells are header (as the row
// cells are read); empty when no table has that header.
std::vector<TableRow> TableWithHeader(const std::string& markdown,
                                      const std::vector<std::string>& header);

struct PageLink
{
    std::string target; // as written: "docs/administrators.md#the-msi", "#exit-codes"
    int line = 0;
};

// The inline links and images outside code (`[text](target)`), but not
// those to other sites (a scheme such as https: or mailto:).
std::vector<PageLink> LocalLinks(const std::string& markdown);

// The anchors a renderer gives the page's headings, as GitHub makes them:
// lower case, punctuation dropped, spaces as '-', "-1", "-2" after repeats.
std::vector<std::string> HeadingAnchors(const std::string& markdown);
