#include "SkipReport.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The corpus reads the files the program wrote with the same DOM.
    ::CoInitialize(nullptr);
    std::printf("%u-bit build, ANSI code page %u\n", static_cast<unsigned>(sizeof(void*) * 8),
                ::GetACP());
    return RunTestsReportingSkips();
}
