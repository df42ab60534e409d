#include "SkipReport.h"

#include <gtest/gtest.h>

// For test programs that need nothing set up before their tests.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RunTestsReportingSkips();
}
