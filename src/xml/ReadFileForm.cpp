/*
 * Reads a file front to back in 64 KiB pieces, passing each to a form reader and adding up the
 * size.
 */
#include "xml/ReadFileForm.h"

#include "file/FileHandle.h"

namespace xml
{

DWORD ReadFileForm(const std::wstring& path, FileForm& form, size_t& size)
{
    file::CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    CFileFormReader reader;
    std::string piece(64 * 1024, '\0');
    size = 0;
    for (;;)
    {
        DWORD read = 0;
        if (!::ReadFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr))
            return ::GetLastError();
        if (read == 0)
            break;
        reader.Feed(std::string_view(piece.data(), read));
        size += read;
    }
    // Set only once the whole file was read: after a failure form is as the caller passed it,
    // though size may hold a partial count.
    form = reader.Result();
    return ERROR_SUCCESS;
}

} // namespace xml
