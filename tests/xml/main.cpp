#include <objbase.h>

#include "SkipReport.h"

#include <gtest/gtest.h>

// The DOM lives in a single-threaded apartment, as in the program.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    ::CoInitialize(nullptr);
    return RunTestsReportingSkips();
}
