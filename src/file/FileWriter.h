// Writes to an open file in pieces of a useful size, however small the
// pieces it is given; the first failure is kept and what follows it dropped.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace file
{

class CFileWriter
{
public:
    explicit CFileWriter(HANDLE file);
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    void Write(std::string_view bytes);
    // Writes what is still gathered. ERROR_SUCCESS, or the system's code for
    // the first write that failed.
    DWORD Finish();
    DWORD Error() const { return m_error; }

private:
    void WriteThrough(std::string_view bytes);

    HANDLE m_file;
    std::string m_buffer;
    DWORD m_error = ERROR_SUCCESS;
};

} // namespace file
