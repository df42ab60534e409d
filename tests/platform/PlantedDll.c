/* A DLL planted beside a program under the name of a system DLL. Loaded, it
   leaves a file named after itself with ".loaded" appended, and stands in for
   the functions the programs would take from the real one. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
    {
        wchar_t path[MAX_PATH + 16];
        const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
        {
            lstrcpyW(path + length, L".loaded");
            HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            if (marker != INVALID_HANDLE_VALUE)
                CloseHandle(marker);
        }
    }
    return TRUE;
}

__declspec(dllexport) void WINAPI InitCommonControls(void) {}

__declspec(dllexport) BOOL WINAPI InitCommonControlsEx(const void* init)
{
    (void)init;
    return TRUE;
}
