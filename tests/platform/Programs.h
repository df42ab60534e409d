// The built programs these tests read: the ones that run here and, where
// those are the 64-bit stand-ins, the shipped 32-bit ones beside them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct BuiltFile
{
    std::wstring path;
    std::string label; // for messages: "tavik.exe (32-bit, shipped)"
};

inline void PrintTo(const BuiltFile& file, std::ostream* out)
{
    *out << file.label;
}

// Each program of the tested build, and of the shipped build where that is
// another one and has been built.
std::vector<BuiltFile> ProgramsToRead();

// A test name made of the file's label.
std::string TestLabel(const testing::TestParamInfo<BuiltFile>& info);
