#include "SkipReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

} // namespace

int RunTestsReportingSkips()
{
    const int failed = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    int skipped = 0;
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
            ++skipped;
        }
    }
    std::fflush(stdout);
    if (failed != 0)
        return 1;
    return skipped > 0 ? kTestsSkippedExitCode : 0;
}
