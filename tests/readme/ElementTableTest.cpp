// The package builders' table of tavik.xml's elements is the one the
// programs read by: row for row, the section, the element, its kind and
// what it is, in the order of the description in code.
#include "Guides.h"
#include "MarkdownPage.h"

#include "setup/SetupFile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

const char kGuide[] = "docs/package-builders.md";

// The words the guide uses for each kind.
const std::map<SetupValueKind, std::string> kKindWords = {
    {SetupValueKind::WindowText, "window text"},
    {SetupValueKind::Message, "message"},
    {SetupValueKind::Folder, "folder"},
    {SetupValueKind::Flag, "flag"},
    {SetupValueKind::Mode, "mode"},
};

const std::vector<std::string> kHeader = {"Section", "Element", "Kind", "What it is",
                                          "When missing or empty"};

std::string GuideText()
{
    for (const Guide& guide : Guides())
    {
        if (guide.path == kGuide)
            return guide.text;
    }
    return {};
}

} // namespace

TEST(ElementTable, EachRowIsAnElementTavikReads)
{
    const std::vector<TableRow> rows = TableWithHeader(GuideText(), kHeader);
    ASSERT_FALSE(rows.empty()) << kGuide
                               << " has no table headed | Section | Element | Kind | "
                                  "What it is | When missing or empty |";
    const std::vector<SetupFileElement>& elements = SetupFileElements();
    const size_t common = std::min(rows.size(), elements.size());
    for (size_t i = 0; i < common; ++i)
    {
        const SetupFileElement& element = elements[i];
        const std::vector<std::string> expected = {element.section, element.element,
                                                   kKindWords.at(element.kind), element.what};
        const TableRow& row = rows[i];
        ASSERT_GE(row.cells.size(), expected.size()) << kGuide << ":" << row.line;
        EXPECT_EQ(std::vector<std::string>(row.cells.begin(), row.cells.begin() + 4), expected)
            << kGuide << ":" << row.line << ": the row of " << element.section << "/"
            << element.element << " (row " << i + 1 << " of the description in code)";
    }
    for (size_t i = common; i < elements.size(); ++i)
        ADD_FAILURE() << kGuide << ": no row for " << elements[i].section << "/"
                      << elements[i].element;
    for (size_t i = common; i < rows.size(); ++i)
        ADD_FAILURE() << kGuide << ":" << rows[i].line << ": a row for " << rows[i].cells[1]
                      << ", which tavik does not read";
}

// The reader of tables on a small page: the header picks the table, code
// quotes are not part of a cell, and the table ends at its first non-row.
TEST(ElementTable, TheTableIsFoundByItsHeader)
{
    const std::string page = "| A | B |\n|---|---|\n| 1 | 2 |\n\n"
                             "| Section | Element |\n|:--|--:|\n| `Interface` | `Caption` |\n"
                             "| `Settings` | `ClientMode` |\ntext\n| x | y |\n";
    const std::vector<TableRow> rows = TableWithHeader(page, {"Section", "Element"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"Interface", "Caption"}));
    EXPECT_EQ(rows[0].line, 7);
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"Settings", "ClientMode"}));
    EXPECT_TRUE(TableWithHeader(page, {"Section"}).empty());
}
