#include "SkipReport.h"

#include <gtest/gtest.h>

#include <objbase.h>

// The manifests are read with the platform's DOM, in an apartment as the program has.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    ::CoInitialize(nullptr);
    return RunTestsReportingSkips();
}
