// Owners for the kernel's file and search handles, closed the way each
// must be.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace file
{

struct HandleCloser
{
    void operator()(HANDLE h) const
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
};
using CFileHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// FindFirstFileW's and FindFirstStreamW's handles.
struct FindCloser
{
    void operator()(HANDLE h) const
    {
        if (h != INVALID_HANDLE_VALUE)
            ::FindClose(h);
    }
};
using CFindHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

} // namespace file
