/*
 * Feeds WriteFile chunks of at most 1 MiB, which keeps each length within a DWORD; the handle is
 * neither opened nor closed here.
 */
#include "file/FileWriter.h"

#include <algorithm>

namespace file
{

CFileWriter::CFileWriter(HANDLE file) : m_file(file)
{
}

void CFileWriter::Write(std::string_view bytes)
{
    while (!bytes.empty() && m_error == ERROR_SUCCESS)
    {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(m_file, bytes.data(), chunk, &written, nullptr))
        {
            const DWORD error = ::GetLastError();
            m_error = error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
        }
        else if (written == 0)
            m_error = ERROR_WRITE_FAULT;
        // After a short write the loop goes on with the first byte not yet taken.
        bytes.remove_prefix(written);
    }
}

} // namespace file
