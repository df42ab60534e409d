#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::printf("ANSI code page %u\n", ::GetACP());
    return RUN_ALL_TESTS();
}
