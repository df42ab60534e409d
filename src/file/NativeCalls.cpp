#include "file/NativeCalls.h"

#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace file
{
namespace
{

using NtCreateFileCall = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES,
                                          PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG, ULONG,
                                          ULONG, PVOID, ULONG);
using NtSetInformationFileCall = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG,
                                                  FILE_INFORMATION_CLASS);
using RtlNtStatusToDosErrorCall = ULONG(NTAPI*)(NTSTATUS);

// ntdll is in every process from its first instruction: looked up, not
// imported, so that the programs import only what they import today.
FARPROC NtdllCall(const char* name)
{
    static const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll ? ::GetProcAddress(ntdll, name) : nullptr;
}

template <typename Call>
Call Lookup(const char* name)
{
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(NtdllCall(name)));
}

DWORD ErrorOf(NTSTATUS status)
{
    static const auto toDosError = Lookup<RtlNtStatusToDosErrorCall>("RtlNtStatusToDosError");
    return toDosError ? toDosError(status) : ERROR_GEN_FAILURE;
}

// A counted name of the bare file name; it points into name.
bool CountedName(const std::wstring& name, UNICODE_STRING& counted)
{
    const size_t bytes = name.size() * sizeof(wchar_t);
    if (name.empty() || bytes > 0xFFFE)
        return false;
    counted.Length = static_cast<USHORT>(bytes);
    counted.MaximumLength = static_cast<USHORT>(bytes);
    counted.Buffer = const_cast<wchar_t*>(name.c_str());
    return true;
}

// FILE_RENAME_INFORMATION as ntdll takes it. MinGW's winternl.h does not
// declare it; winbase.h's FILE_RENAME_INFO has the same layout, which the
// checks below hold it to.
static_assert(offsetof(FILE_RENAME_INFO, RootDirectory) == sizeof(void*),
              "ReplaceIfExists is padded to a pointer");
static_assert(offsetof(FILE_RENAME_INFO, FileName) ==
                  offsetof(FILE_RENAME_INFO, FileNameLength) + sizeof(DWORD),
              "the name follows its length");

} // namespace

DWORD OpenInFolder(HANDLE folder, const std::wstring& name, ACCESS_MASK access, HANDLE& file)
{
    file = INVALID_HANDLE_VALUE;
    static const auto create = Lookup<NtCreateFileCall>("NtCreateFile");
    if (!create)
        return ERROR_PROC_NOT_FOUND;
    UNICODE_STRING counted{};
    // A name with a separator would reach beyond the folder.
    if (!CountedName(name, counted) || name.find_first_of(L"\\/:") != std::wstring::npos)
        return ERROR_INVALID_NAME;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &counted, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE opened = nullptr;
    const NTSTATUS result =
        create(&opened, access | SYNCHRONIZE, &attributes, &status, nullptr, 0,
               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
               FILE_OPEN_REPARSE_POINT | FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT,
               nullptr, 0);
    if (result < 0)
        return ErrorOf(result);
    file = opened;
    return ERROR_SUCCESS;
}

DWORD RenameIntoFolder(HANDLE file, HANDLE folder, const std::wstring& name, bool replace)
{
    static const auto setInformation = Lookup<NtSetInformationFileCall>("NtSetInformationFile");
    if (!setInformation)
        return ERROR_PROC_NOT_FOUND;
    if (name.empty() || name.find_first_of(L"\\/:") != std::wstring::npos)
        return ERROR_INVALID_NAME;
    const size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<BYTE> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = replace ? TRUE : FALSE;
    rename->RootDirectory = folder;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, name.c_str(), nameBytes);
    IO_STATUS_BLOCK status{};
    const NTSTATUS result = setInformation(file, &status, rename,
                                           static_cast<ULONG>(buffer.size()), FileRenameInformation);
    return result < 0 ? ErrorOf(result) : ERROR_SUCCESS;
}

} // namespace file
