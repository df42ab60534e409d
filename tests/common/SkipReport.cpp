#include "SkipReport.h"

#include "SourceFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The reason a skipped test gave, on one line.
std::string SkipReason(const testing::TestResult& result)
{
    for (int i = 0; i < result.total_part_count(); ++i)
    {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.type() != testing::TestPartResult::kSkip)
            continue;
        std::string reason = part.message();
        for (char& c : reason)
        {
            if (c == '\r' || c == '\n')
                c = ' ';
        }
        if (!reason.empty())
            return reason;
    }
    return "no reason given";
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The names list (tests/expected-skips, which says its form) gives entry
// for a run with these conditions.
std::set<std::string> ListedSkips(const std::string& list, const std::string& entry,
                                  const std::set<std::string>& conditions)
{
    std::set<std::string> listed;
    std::istringstream file(list);
    std::string line;
    while (std::getline(file, line))
    {
        line = Trimmed(line.substr(0, line.find('#')));
        bool applies = true;
        while (!line.empty() && line[0] == '[')
        {
            const size_t end = line.find(']');
            if (end == std::string::npos)
                break;
            applies = applies && conditions.count(Trimmed(line.substr(1, end - 1))) != 0;
            line = Trimmed(line.substr(end + 1));
        }
        const size_t colon = line.find(": ");
        if (applies && colon != std::string::npos && line.substr(0, colon) == entry)
            listed.insert(Trimmed(line.substr(colon + 2)));
    }
    return listed;
}

// Whether every one of skipped is listed for the entry that runs this
// program (TAVIK_TEST_ENTRY, set by ctest, with the run's conditions in
// TAVIK_SKIP_CONDITIONS, set by scripts/test). A program run by hand has no
// entry: its skips are never expected.
bool AllExpected(const std::vector<std::string>& skipped)
{
    const char* entry = std::getenv("TAVIK_TEST_ENTRY");
    if (!entry || !*entry)
        return false;
    std::set<std::string> conditions;
    const char* said = std::getenv("TAVIK_SKIP_CONDITIONS");
    std::istringstream words(said ? said : "");
    for (std::string word; words >> word;)
        conditions.insert(word);
    const std::set<std::string> listed =
        ListedSkips(ReadSourceFile("tests/expected-skips"), entry, conditions);
    for (const std::string& name : skipped)
        if (!listed.count(name))
            return false;
    return true;
}

} // namespace

int RunTestsReportingSkips()
{
    const int failed = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    std::vector<std::string> skipped;
    for (int s = 0; s < run.total_test_suite_count(); ++s)
    {
        const testing::TestSuite& suite = *run.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
        {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            if (!test.should_run() || !test.result()->Skipped())
                continue;
            std::printf("skipped: %s.%s: %s\n", suite.name(), test.name(),
                        SkipReason(*test.result()).c_str());
            skipped.push_back(std::string(suite.name()) + "." + test.name());
        }
    }
    std::fflush(stdout);
    if (failed != 0)
        return 1;
    // Only what is listed as expected here passes as a pass: anything else
    // shows as skipped, and scripts/test fails on it.
    return skipped.empty() || AllExpected(skipped) ? 0 : kTestsSkippedExitCode;
}
