#include "SkipReport.h"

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

// Whether every one of skipped is expected for the entry that runs this
// program (TAVIK_TEST_ENTRY, set by ctest) in this run: TAVIK_EXPECTED_SKIPS
// holds the lines of tests/expected-skips that hold for it, "ENTRY: NAME"
// each, ';' between them, as scripts/test has scripts/expected-skips pick
// them. A program run
// by hand has neither: its skips are never expected.
bool AllExpected(const std::vector<std::string>& skipped)
{
    const char* entry = std::getenv("TAVIK_TEST_ENTRY");
    const char* expected = std::getenv("TAVIK_EXPECTED_SKIPS");
    if (!entry || !*entry || !expected)
        return false;
    std::set<std::string> listed;
    std::istringstream lines(expected);
    for (std::string line; std::getline(lines, line, ';');)
        listed.insert(line);
    for (const std::string& name : skipped)
        if (!listed.count(std::string(entry) + ": " + name))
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
