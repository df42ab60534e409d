/*
 * Lists the program files the parameterized tests run on and turns their labels into test names. A
 * 32-bit build yields two entries, a 64-bit one up to four.
 */
#include "Programs.h"

#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "text/Utf8.h"

#include <windows.h>

#include <cctype>

std::vector<BuiltFile> ProgramsToRead()
{
    std::vector<BuiltFile> files;
    const bool is32 = sizeof(void*) == 4;
    for (const wchar_t* name : {L"tavik.exe", L"tavikcli.exe"})
    {
        files.push_back({BuiltProgram(name),
                         text::WideToUtf8(name) + (is32 ? " (32-bit, shipped)" : " (64-bit)")});
        if (is32)
            continue;
        const std::wstring shipped = HostPath(TAVIK_SHIPPED_DIR) + L"\\" + name;
        if (::GetFileAttributesW(shipped.c_str()) != INVALID_FILE_ATTRIBUTES)
            files.push_back({shipped, text::WideToUtf8(name) + " (32-bit, shipped)"});
    }
    return files;
}

std::string TestLabel(const testing::TestParamInfo<BuiltFile>& info)
{
    std::string name;
    // GoogleTest allows only letters, digits and underscores here: "tavik.exe (64-bit)" becomes
    // "tavik_exe__64_bit_".
    for (char c : info.param.label)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
