/* The custom actions of zorvan.msi that need code (a DLL in its Binary table).

   StageAndRunTavik, in the UI sequence before anything is installed, in the
   installing user's own unelevated process: copies tavik.exe, Zorvan.xml and
   tavik.xml from the Binary table into a new folder in the user's temporary
   folder and runs tavik.exe there, waiting for its window to close. When the
   user saved, TAVIKVALUES names the saved Zorvan.xml, which the deferred,
   elevated tavikcli apply reads as the values to write. No window ever runs
   with the installer's rights: the window writes only where its user may.

   FindSettings, in the execute sequence after CostFinalize: sets
   ZorvanSettingsFound when INSTALLFOLDER already holds a Zorvan.xml (kept from
   an earlier installation), so that apply runs without values only on a first
   installation.

   RemoveStagedSetup, in the UI sequence after the installation: removes the
   staging folder, as the user who made it. */
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#define STAGED_FILES 3
static const wchar_t* const kStreams[STAGED_FILES] = {L"StagedTavikExe", L"StagedZorvanXml",
                                                      L"StagedTavikXml"};
static const wchar_t* const kNames[STAGED_FILES] = {L"tavik.exe", L"Zorvan.xml", L"tavik.xml"};

/* Writes the Binary table's stream key into path, failing if path exists.
   bytes, when not null, receives a copy (freed with HeapFree). */
static BOOL WriteStream(MSIHANDLE install, const wchar_t* key, const wchar_t* path, char** bytes,
                        DWORD* size)
{
    MSIHANDLE database = MsiGetActiveDatabase(install), view = 0, record = 0;
    BOOL ok = FALSE;
    char buffer[4096];
    HANDLE file = INVALID_HANDLE_VALUE;
    MSIHANDLE key_record = MsiCreateRecord(1);
    MsiRecordSetStringW(key_record, 1, key);
    if (!database ||
        MsiDatabaseOpenViewW(database, L"SELECT `Data` FROM `Binary` WHERE `Name` = ?", &view) !=
            ERROR_SUCCESS ||
        MsiViewExecute(view, key_record) != ERROR_SUCCESS ||
        MsiViewFetch(view, &record) != ERROR_SUCCESS)
        goto done;
    file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        goto done;
    if (bytes)
    {
        *size = 0;
        *bytes = HeapAlloc(GetProcessHeap(), 0, MsiRecordDataSize(record, 1) + 1);
        if (!*bytes)
            goto done;
    }
    for (;;)
    {
        DWORD got = sizeof buffer, written = 0;
        if (MsiRecordReadStream(record, 1, buffer, &got) != ERROR_SUCCESS)
            goto done;
        if (got == 0)
            break;
        if (!WriteFile(file, buffer, got, &written, NULL) || written != got)
            goto done;
        if (bytes)
        {
            CopyMemory(*bytes + *size, buffer, got);
            *size += got;
        }
    }
    ok = TRUE;
done:
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (record)
        MsiCloseHandle(record);
    if (view)
        MsiCloseHandle(view);
    if (database)
        MsiCloseHandle(database);
    MsiCloseHandle(key_record);
    return ok;
}

/* Whether the file at path holds exactly size bytes equal to bytes. */
static BOOL SameBytes(const wchar_t* path, const char* bytes, DWORD size)
{
    char buffer[4096];
    DWORD offset = 0, got = 0;
    BOOL same = TRUE;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return TRUE; /* nothing saved there that could be used */
    while (same && ReadFile(file, buffer, sizeof buffer, &got, NULL) && got)
    {
        same = offset + got <= size && memcmp(buffer, bytes + offset, got) == 0;
        offset += got;
    }
    CloseHandle(file);
    return same && offset == size;
}

/* A new folder of the user's own in the user's temporary folder: made here,
   never one found there. */
static BOOL MakeStagingFolder(wchar_t* folder, DWORD capacity)
{
    wchar_t temp[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    unsigned attempt;
    if (length == 0 || length > MAX_PATH || length + 40 > capacity)
        return FALSE;
    for (attempt = 0; attempt < 100; ++attempt)
    {
        wsprintfW(folder, L"%sZorvan setup %08lx", temp,
                  (unsigned long)(GetTickCount() ^ (GetCurrentProcessId() << 16)) + attempt);
        if (CreateDirectoryW(folder, NULL))
            return TRUE;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return FALSE;
    }
    return FALSE;
}

static void Join(wchar_t* path, const wchar_t* folder, const wchar_t* name)
{
    lstrcpyW(path, folder);
    lstrcatW(path, L"\\");
    lstrcatW(path, name);
}

static void RemoveStagingFolder(const wchar_t* folder)
{
    wchar_t path[MAX_PATH + 64];
    int i;
    for (i = 0; i < STAGED_FILES; ++i)
    {
        Join(path, folder, kNames[i]);
        DeleteFileW(path);
    }
    RemoveDirectoryW(folder);
}

UINT __stdcall StageAndRunTavik(MSIHANDLE install)
{
    wchar_t folder[MAX_PATH + 64], path[MAX_PATH + 128], command[MAX_PATH + 160];
    char* shipped = NULL;
    DWORD shippedSize = 0, exitCode = 0;
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    int i;
    if (!MakeStagingFolder(folder, MAX_PATH + 64))
        return ERROR_INSTALL_FAILURE;
    MsiSetPropertyW(install, L"ZorvanStagingFolder", folder);
    for (i = 0; i < STAGED_FILES; ++i)
    {
        Join(path, folder, kNames[i]);
        if (!WriteStream(install, kStreams[i], path, i == 1 ? &shipped : NULL, &shippedSize))
        {
            if (shipped)
                HeapFree(GetProcessHeap(), 0, shipped);
            return ERROR_INSTALL_FAILURE;
        }
    }

    /* tavik.exe takes its installation folder from the working directory. */
    Join(path, folder, L"tavik.exe");
    wsprintfW(command, L"\"%s\"", path);
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    if (!CreateProcessW(path, command, NULL, NULL, FALSE, 0, NULL, folder, &si, &pi))
    {
        HeapFree(GetProcessHeap(), 0, shipped);
        return ERROR_INSTALL_FAILURE;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    /* Escape, or a window that could not start: the package's file stays as
       shipped, and apply runs as it would without the window. */
    Join(path, folder, L"Zorvan.xml");
    if (exitCode == 0 && !SameBytes(path, shipped, shippedSize))
        MsiSetPropertyW(install, L"TAVIKVALUES", path);
    HeapFree(GetProcessHeap(), 0, shipped);
    return ERROR_SUCCESS;
}

UINT __stdcall RemoveStagedSetup(MSIHANDLE install)
{
    wchar_t folder[MAX_PATH + 64];
    DWORD size = MAX_PATH + 64;
    if (MsiGetPropertyW(install, L"ZorvanStagingFolder", folder, &size) == ERROR_SUCCESS &&
        folder[0])
        RemoveStagingFolder(folder);
    return ERROR_SUCCESS;
}

UINT __stdcall FindSettings(MSIHANDLE install)
{
    wchar_t path[MAX_PATH + 64];
    DWORD size = MAX_PATH + 32;
    if (MsiGetPropertyW(install, L"INSTALLFOLDER", path, &size) != ERROR_SUCCESS || !path[0])
        return ERROR_SUCCESS;
    lstrcatW(path, L"Zorvan.xml");
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        MsiSetPropertyW(install, L"ZorvanSettingsFound", L"1");
    return ERROR_SUCCESS;
}
