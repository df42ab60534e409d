#include "cli/ValuesFile.h"

#include "setup/LoadFailureText.h"
#include "setup/SavedValues.h"
#include "file/SystemText.h"
#include "text/Utf8.h"
#include "file/FileHandle.h"

#include <windows.h>

namespace cli
{
namespace
{

// A drive-absolute path: no share, device or relative path, which could make
// a more trusted reader fetch what its caller names.
bool IsLocalFullPath(const std::wstring& path)
{
    return path.size() > 3 && ((path[0] | 0x20) >= L'a' && (path[0] | 0x20) <= L'z') &&
           path[1] == L':' && path[2] == L'\\' && path.find(L'/') == std::wstring::npos;
}

// Empty when the open file may be read as values; else why not.
std::string RefusalOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info))
        return "not a file";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "a link, which is never followed";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return "a folder";
    const ULONGLONG size = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > kMaxValuesFileSize)
        return "larger than " + std::to_string(kMaxValuesFileSize) + " bytes";
    return std::string();
}

// The whole file through the handle that was checked. False, with the
// system's error code in error, when it cannot be read.
bool ReadThrough(HANDLE file, std::string& bytes, DWORD& error)
{
    char buffer[64 * 1024];
    DWORD got = 0;
    while (bytes.size() <= kMaxValuesFileSize)
    {
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr))
        {
            error = ::GetLastError();
            return false;
        }
        if (got == 0)
            return true;
        bytes.append(buffer, got);
    }
    error = ERROR_FILE_TOO_LARGE; // grew after it was measured
    return false;
}

} // namespace

bool TakeValuesFile(ApplyOptions& options, std::string& error)
{
    const std::wstring path = text::Utf8ToWide(options.valuesFile);
    error = "--values=" + options.valuesFile + ": ";
    if (!IsLocalFullPath(path))
    {
        error += "not a full path on a drive of this machine";
        return false;
    }
    // Checked and read through this one handle, sharing only reading: the
    // name is never opened again, so nothing swapped in after the check
    // (a link above the last component retargeted, the file replaced) is
    // read.
    const file::CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                              nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
    {
        error += SystemText(::GetLastError());
        return false;
    }
    const std::string refusal = RefusalOf(file.get());
    if (!refusal.empty())
    {
        error += refusal;
        return false;
    }
    std::string bytes;
    DWORD readError = ERROR_SUCCESS;
    if (!ReadThrough(file.get(), bytes, readError))
    {
        error += SystemText(readError);
        return false;
    }
    CXmlDocumentWrapper doc;
    XmlLoadError loadError;
    if (!doc.LoadBytes(bytes, &loadError))
    {
        error += DescribeLoadFailure(loadError);
        return false;
    }
    std::string cause;
    try
    {
        if (TakeSavedValues(doc, ClientModeOf(options.folder), options.given, cause))
            return true;
    }
    catch (const _com_error& e)
    {
        cause = DescribeLoadFailure(ParserFailure(e.Error()));
    }
    error += cause;
    return false;
}

} // namespace cli
