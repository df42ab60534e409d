// Writes to an open file every byte it is given, in the pieces it is given
// them; the first failure is kept and what follows it dropped. Small pieces
// are for the caller to gather first: each is a system call.
#pragma once

#include <windows.h>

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
    // ERROR_SUCCESS, or the system's code for the first write that failed.
    DWORD Error() const { return m_error; }

private:
    HANDLE m_file;
    DWORD m_error = ERROR_SUCCESS;
};

} // namespace file
