#include "setupfolder/LogFile.h"

#include "file/FileHandle.h"
#include "file/FolderTrust.h"
#include "file/ProcessRights.h"
#include "text/Utf8.h"

#include <windows.h>

namespace setupfolder
{

std::string LogFileFault(const std::wstring& log)
{
    if (!RunsElevated())
        return std::string();
    const std::string quoted = "'" + text::WideToUtf8(log) + "'";
    const size_t slash = log.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return quoted + " is not a full path";
    const std::wstring folder = log.substr(0, slash < 3 ? 3 : slash);
    if (::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::string();
    const std::string fault = InstallationFolderFault(folder);
    if (!fault.empty())
        return "the log " + quoted + " is in a folder others may change: " + fault +
               ". Give a log in a folder only administrators can change, such as C:\\Windows\\Logs";
    // What is there already, seen as itself: not followed if it is a link.
    const file::CFileHandle file(::CreateFileW(
        log.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
    {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND
                   ? std::string()
                   : "the log " + quoted + " cannot be looked at (system error " +
                         std::to_string(error) + ")";
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!::GetFileInformationByHandle(file.get(), &information))
        return "the log " + quoted + " cannot be looked at (system error " +
               std::to_string(::GetLastError()) + ")";
    if (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
        return "the log " + quoted + " is a link or a folder, not a file";
    if (information.nNumberOfLinks > 1)
        return "the log " + quoted + " has other names (hard links): writing it would change "
                                     "another file";
    return std::string();
}

} // namespace setupfolder
