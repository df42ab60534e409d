// Every route of the user's values is held to the one table the programs
// take them by (kUserValues): the administrators' guide's settings table row
// for row, the MSI's conditions that must list every value (a value left
// out would be dropped on a later run, or let through unrefused), and the
// NSIS setup's readers of its switches.
#include "Guides.h"
#include "MarkdownPage.h"

#include "../common/SourceFiles.h"
#include "setup/UserValues.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

const char kGuide[] = "docs/administrators.md";

std::string GuideText()
{
    for (const Guide& guide : Guides())
        if (guide.path == kGuide)
            return guide.text;
    return {};
}

std::string TavikcliCell(const UserValue& value)
{
    if (value.onFlag)
        return std::string(value.onFlag) + " / " + value.offFlag;
    return std::string(value.option) + "=";
}

// Each condition of the MSI that stands for "some value is given": the
// parenthesised alternatives in the actions' conditions.
std::vector<std::string> ValueConditions(const std::string& wxs)
{
    std::vector<std::string> found;
    const std::regex action("<Custom Action=\"(RefuseLaterValues|ScheduleSettings|ApplySettings)\""
                            "[^>]*>([^<]*)</Custom>");
    for (auto it = std::sregex_iterator(wxs.begin(), wxs.end(), action);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str() + ": " + (*it)[2].str());
    return found;
}

} // namespace

TEST(UserValuesTable, TheGuidesSettingsTableIsTheProgramsOwn)
{
    const std::vector<TableRow> rows = TableWithHeader(
        GuideText(), {"Setting", "MSI property", "NSIS switch", "tavikcli option", "Values"});
    ASSERT_EQ(rows.size(), std::size(kUserValues))
        << kGuide << ": the settings table has a row for each value, no more";
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const UserValue& value = kUserValues[i];
        const TableRow& row = rows[i];
        ASSERT_GE(row.cells.size(), 4u) << kGuide << ":" << row.line;
        EXPECT_EQ(row.cells[1], text::WideToUtf8(value.property)) << kGuide << ":" << row.line;
        EXPECT_EQ(row.cells[2], "/" + text::WideToUtf8(value.setupSwitch) + "=")
            << kGuide << ":" << row.line;
        EXPECT_EQ(row.cells[3], TavikcliCell(value)) << kGuide << ":" << row.line;
    }
}

TEST(UserValuesTable, TheMsisConditionsListEveryValue)
{
    const std::string wxs = ReadSourceFile("examples/installer/msi/zorvan.wxs");
    const std::vector<std::string> conditions = ValueConditions(wxs);
    ASSERT_EQ(conditions.size(), 3u) << "the settings actions' conditions are not found";
    for (const std::string& condition : conditions)
        for (const UserValue& value : kUserValues)
        {
            const std::regex word("\\b" + text::WideToUtf8(value.property) + "\\b");
            EXPECT_TRUE(std::regex_search(condition, word))
                << text::WideToUtf8(value.property) << " is missing from " << condition;
        }
}

// The setup reads each switch in its place: ReadValues into $R1 to $R5, in
// the table's order, and RefuseQuotes checks each one.
TEST(UserValuesTable, TheNsisSetupReadsEverySwitch)
{
    const std::string nsi = ReadSourceFile("examples/installer/nsis/zorvan.nsi");
    ASSERT_FALSE(nsi.empty());
    for (size_t i = 0; i < std::size(kUserValues); ++i)
    {
        const std::string name = text::WideToUtf8(kUserValues[i].setupSwitch);
        const std::string read = "${Option} " + name + " $R" + std::to_string(i + 1);
        size_t count = 0;
        for (size_t at = nsi.find(read); at != std::string::npos; at = nsi.find(read, at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << "'" << read << "' in ReadValues and RefuseQuotes";
        EXPECT_NE(nsi.find("StrCpy $3 " + name + "\n"), std::string::npos)
            << name << ": RefuseQuotes names it";
    }
    EXPECT_NE(nsi.find("${ForEach} $1 0 " + std::to_string(std::size(kUserValues) - 1) + " + 1"),
              std::string::npos)
        << "the window's values are read one by one, as many as the table has";
}
