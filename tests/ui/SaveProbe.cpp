// save_probe PATH EVENT: replaces PATH whole the way the program saves, but
// stops in the middle of writing the new bytes: half written, it sets the
// named event and waits to be killed. For the test of a kill mid-write.
#include "file/WholeFile.h"

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    HANDLE halfWritten = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (!halfWritten)
        return 2;
    const std::string fresh(256 * 1024, 'x');
    return static_cast<int>(file::ReplaceFileWhole(
        argv[1],
        [&](HANDLE file) -> DWORD
        {
            DWORD written = 0;
            if (!::WriteFile(file, fresh.data(), static_cast<DWORD>(fresh.size() / 2), &written,
                             nullptr))
                return ::GetLastError();
            ::SetEvent(halfWritten);
            ::Sleep(INFINITE);
            return ERROR_SUCCESS;
        }));
}
