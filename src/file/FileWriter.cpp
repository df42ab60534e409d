#include "file/FileWriter.h"

#include <algorithm>

namespace file
{
namespace
{

constexpr size_t kBufferSize = 256 * 1024;

} // namespace

CFileWriter::CFileWriter(HANDLE file) : m_file(file)
{
    m_buffer.reserve(kBufferSize);
}

void CFileWriter::Write(std::string_view bytes)
{
    if (m_error != ERROR_SUCCESS)
        return;
    if (m_buffer.size() + bytes.size() <= kBufferSize)
    {
        m_buffer.append(bytes);
        return;
    }
    WriteThrough(m_buffer);
    m_buffer.clear();
    if (bytes.size() >= kBufferSize)
        WriteThrough(bytes);
    else
        m_buffer.append(bytes);
}

void CFileWriter::WriteThrough(std::string_view bytes)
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
        bytes.remove_prefix(written);
    }
}

DWORD CFileWriter::Finish()
{
    WriteThrough(m_buffer);
    m_buffer.clear();
    return m_error;
}

} // namespace file
