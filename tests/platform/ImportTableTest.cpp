// The DLLs each built program imports, listed from the file itself: only
// those the system always takes from its own folder (its known DLLs), so that
// none can be planted beside the program before its first line runs.
#include "Programs.h"

#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "file/WholeFile.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace
{

// A PE file's bytes, read at relative virtual addresses as the loader maps them.
class CPeFile
{
public:
    explicit CPeFile(const std::string& bytes) : m_bytes(bytes.begin(), bytes.end())
    {
        IMAGE_DOS_HEADER dos{};
        if (!Read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE)
            return;
        DWORD signature = 0;
        IMAGE_FILE_HEADER file{};
        const size_t ntAt = static_cast<size_t>(dos.e_lfanew);
        if (!Read(ntAt, signature) || signature != IMAGE_NT_SIGNATURE ||
            !Read(ntAt + sizeof signature, file))
            return;
        const size_t optionalAt = ntAt + sizeof signature + sizeof file;
        WORD magic = 0;
        Read(optionalAt, magic);
        size_t directoriesAt = 0;
        if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC)
            directoriesAt = optionalAt + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory);
        else if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
            directoriesAt = optionalAt + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory);
        else
            return;
        m_b64 = magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
        Read(directoriesAt + IMAGE_DIRECTORY_ENTRY_IMPORT * sizeof(IMAGE_DATA_DIRECTORY),
             m_imports);
        Read(directoriesAt + IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT * sizeof(IMAGE_DATA_DIRECTORY),
             m_delayImports);
        const size_t sectionsAt = optionalAt + file.SizeOfOptionalHeader;
        for (WORD i = 0; i < file.NumberOfSections; ++i)
        {
            IMAGE_SECTION_HEADER section{};
            if (Read(sectionsAt + i * sizeof section, section))
                m_sections.push_back(section);
        }
        m_bValid = true;
    }

    bool Valid() const { return m_bValid; }

    // The DLL names of the import table, and of the delay-load table.
    std::vector<std::string> Imports() const { return Names(m_imports.VirtualAddress, false); }
    std::vector<std::string> DelayImports() const
    {
        return Names(m_delayImports.VirtualAddress, true);
    }

private:
    template <class T> bool Read(size_t offset, T& value) const
    {
        if (offset + sizeof(T) > m_bytes.size())
            return false;
        std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
        return true;
    }
    // The file offset of an address, or 0 when no section holds it.
    size_t OffsetOf(DWORD rva) const
    {
        for (const IMAGE_SECTION_HEADER& s : m_sections)
        {
            const DWORD size = std::max(s.Misc.VirtualSize, s.SizeOfRawData);
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    }
    std::string StringAt(DWORD rva) const
    {
        const size_t at = OffsetOf(rva);
        if (at == 0 || at >= m_bytes.size())
            return {};
        return std::string(m_bytes.data() + at, strnlen(m_bytes.data() + at, m_bytes.size() - at));
    }
    std::vector<std::string> Names(DWORD tableRva, bool delayed) const
    {
        std::vector<std::string> names;
        if (tableRva == 0)
            return names;
        const size_t entrySize =
            delayed ? sizeof(IMAGE_DELAYLOAD_DESCRIPTOR) : sizeof(IMAGE_IMPORT_DESCRIPTOR);
        for (size_t at = OffsetOf(tableRva); at != 0; at += entrySize)
        {
            DWORD nameRva = 0;
            if (delayed)
            {
                IMAGE_DELAYLOAD_DESCRIPTOR entry{};
                if (!Read(at, entry) || entry.DllNameRVA == 0)
                    break;
                nameRva = entry.DllNameRVA;
            }
            else
            {
                IMAGE_IMPORT_DESCRIPTOR entry{};
                if (!Read(at, entry) || entry.Name == 0)
                    break;
                nameRva = entry.Name;
            }
            names.push_back(StringAt(nameRva));
        }
        return names;
    }

    std::vector<char> m_bytes;
    bool m_bValid = false;
    bool m_b64 = false;
    IMAGE_DATA_DIRECTORY m_imports{};
    IMAGE_DATA_DIRECTORY m_delayImports{};
    std::vector<IMAGE_SECTION_HEADER> m_sections;
};

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The known DLLs of Windows 7, the oldest system the programs declare: later
// systems list all of these too.
const std::set<std::string> kKnownDlls = {
    "advapi32.dll", "clbcatq.dll",  "comdlg32.dll", "gdi32.dll",  "imagehlp.dll", "imm32.dll",
    "kernel32.dll", "lpk.dll",      "msctf.dll",    "msvcrt.dll", "normaliz.dll", "nsi.dll",
    "ole32.dll",    "oleaut32.dll", "psapi.dll",    "rpcrt4.dll", "sechost.dll",  "setupapi.dll",
    "shell32.dll",  "shlwapi.dll",  "user32.dll",   "usp10.dll",  "wldap32.dll",  "ws2_32.dll"};

class ImportTable : public testing::TestWithParam<BuiltFile>
{
};

TEST_P(ImportTable, HoldsOnlyKnownDlls)
{
    std::string bytes;
    ASSERT_TRUE(file::ReadWholeFile(GetParam().path, bytes));
    const CPeFile pe(bytes);
    ASSERT_TRUE(pe.Valid());
    const std::vector<std::string> imports = pe.Imports();
    EXPECT_FALSE(imports.empty());
    for (const std::string& dll : imports)
        EXPECT_TRUE(kKnownDlls.count(Lower(dll))) << dll << " is not a known DLL";
    // A delay-loaded DLL is searched for like any LoadLibrary of a bare name.
    EXPECT_TRUE(pe.DelayImports().empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, ImportTable, testing::ValuesIn(ProgramsToRead()), TestLabel);

// The DLL that the NSIS setup loads with administrators' rights, of this build
// and of the shipped one where that is another.
std::vector<BuiltFile> SetupDllsToRead()
{
    const bool is32 = sizeof(void*) == 4;
    std::vector<BuiltFile> files = {{BuiltProgram(L"installfolder.dll"),
                                     is32 ? "installfolder.dll (32-bit, shipped)"
                                          : "installfolder.dll (64-bit)"}};
    const std::wstring shipped = HostPath(TAVIK_SHIPPED_DIR) + L"\\installfolder.dll";
    if (!is32 && ::GetFileAttributesW(shipped.c_str()) != INVALID_FILE_ATTRIBUTES)
        files.push_back({shipped, "installfolder.dll (32-bit, shipped)"});
    return files;
}

INSTANTIATE_TEST_SUITE_P(SetupDll, ImportTable, testing::ValuesIn(SetupDllsToRead()), TestLabel);

} // namespace
