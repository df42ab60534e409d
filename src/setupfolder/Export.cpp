// installfolder.dll: what the NSIS setup cannot do in its own script. The
// setup extracts it to its own temporary folder, as it does its plug-ins,
// and calls it through the System plug-in: its elevated half before
// anything is installed, its interactive half (as the user who started it)
// to run the setup window and to start the elevated half.
#include "setupfolder/LogFile.h"
#include "setupfolder/PrepareFolder.h"
#include "setupfolder/WindowValues.h"

#include "setup/UserValues.h"
#include "setup/StagedWindow.h"
#include "file/SystemText.h"
#include "text/Utf8.h"
#include "file/FileHandle.h"
#include "file/ProcessRights.h"
#include "file/WholeFile.h"
#include "xml/ComScope.h"

#include <windows.h>
#include <shellapi.h>

namespace
{

// wide into the setup's buffer out of size characters, cut to fit with the
// final NUL.
void CopyWide(const std::wstring& wide, wchar_t* out, int size)
{
    if (!out || size <= 0)
        return;
    const size_t length = wide.size() < size_t(size) ? wide.size() : size_t(size) - 1;
    wide.copy(out, length);
    out[length] = L'\0';
}

void CopyMessage(const std::string& utf8, wchar_t* message, int size)
{
    CopyWide(text::Utf8ToWide(utf8), message, size);
}

// The window's values as the setup's switches take them, encoded for
// /WINDOW=.
std::wstring WindowValuesOf(const GivenChoices& given)
{
    std::vector<std::wstring> words;
    for (const UserValue& value : kUserValues)
    {
        const std::optional<std::string> word = value.word(given);
        words.push_back(word ? text::Utf8ToWide(*word) : std::wstring());
    }
    return EncodeWindowValues(words);
}

} // namespace

// The System plug-in finds the entry by its plain name; MinGW's linker is
// told so by --kill-at, Microsoft's here.
#if defined(_MSC_VER) && defined(_M_IX86)
#pragma comment(linker, "/EXPORT:PrepareInstallFolder=_PrepareInstallFolder@16")
#pragma comment(linker, "/EXPORT:CheckLogFile=_CheckLogFile@12")
#pragma comment(linker, "/EXPORT:PlanInstallFolder=_PlanInstallFolder@16")
#pragma comment(linker, "/EXPORT:RunSetupWindow=_RunSetupWindow@20")
#pragma comment(linker, "/EXPORT:WindowValue=_WindowValue@16")
#pragma comment(linker, "/EXPORT:RunElevated=_RunElevated@24")
#pragma comment(linker, "/EXPORT:ProcessIsElevated=_ProcessIsElevated@0")
#endif

namespace
{

// One of the folder's entries below: judge (PrepareInstallFolder or
// PlanInstallFolder) on folder, its outcome's number answered, its message
// cut into message, nothing thrown across.
int CallFolderStep(setupfolder::FolderResult (*judge)(const std::wstring&, bool),
                   const wchar_t* folder, int earlier, wchar_t* message, int size)
{
    try
    {
        const setupfolder::FolderResult result = judge(folder ? folder : L"", earlier != 0);
        CopyMessage(result.message, message, size);
        return static_cast<int>(result.outcome);
    }
    catch (...)
    {
        CopyMessage("the installation folder could not be checked: out of memory", message, size);
        return static_cast<int>(setupfolder::FolderOutcome::Failed);
    }
}

} // namespace

// Prepares folder as setupfolder::PrepareInstallFolder does; earlier is
// nonzero when the setup's registry record names this folder as its own.
// Answers the outcome's number (0 made, 1 accepted, 2 refused, 4 failed)
// and puts its message, cut to size characters with the final NUL, into
// message. Nothing thrown crosses into the setup.
extern "C" __declspec(dllexport) int __stdcall PrepareInstallFolder(const wchar_t* folder,
                                                                    int earlier, wchar_t* message,
                                                                    int size)
{
    return CallFolderStep(&setupfolder::PrepareInstallFolder, folder, earlier, message, size);
}

// Judges folder as setupfolder::PlanInstallFolder does, making nothing;
// answers and cuts as PrepareInstallFolder above.
extern "C" __declspec(dllexport) int __stdcall PlanInstallFolder(const wchar_t* folder, int earlier,
                                                                 wchar_t* message, int size)
{
    return CallFolderStep(&setupfolder::PlanInstallFolder, folder, earlier, message, size);
}

// Checks log as setupfolder::LogFileFault does: 0 when the setup may open
// it, 2 when not, with why in message (cut as above).
extern "C" __declspec(dllexport) int __stdcall CheckLogFile(const wchar_t* log, wchar_t* message,
                                                            int size)
{
    try
    {
        const std::string fault = setupfolder::LogFileFault(log ? log : L"");
        CopyMessage(fault, message, size);
        return fault.empty() ? 0 : 2;
    }
    catch (...)
    {
        CopyMessage("the log could not be checked: out of memory", message, size);
        return 2;
    }
}

// Runs the setup window staged in folder (tavik.exe, the package's
// Zorvan.xml and tavik.xml, in a folder of the calling user's own) as
// RunStagedWindow does, in this process's token. Answers 0 with values set
// to what /WINDOW= carries ("" when nothing was saved); 1 when the window
// was not shown or could not start, with why in message (the setup goes on
// and installs Zorvan.xml as shipped); 3 when what the window saved cannot
// be read, with why in message. values and message are cut to their sizes.
extern "C" __declspec(dllexport) int __stdcall RunSetupWindow(const wchar_t* folder,
                                                              wchar_t* values, int valuesSize,
                                                              wchar_t* message, int size)
{
    try
    {
        CopyWide(L"", values, valuesSize);
        const std::wstring staged = folder ? folder : L"";
        std::string shipped;
        if (!file::ReadWholeFile(staged + L"\\Zorvan.xml", shipped))
        {
            CopyMessage("the staged Zorvan.xml cannot be read", message, size);
            return 1;
        }
        const CComScope com;
        const StagedWindowResult window = RunStagedWindow(staged, shipped);
        switch (window.outcome)
        {
        case StagedWindowOutcome::Saved:
        {
            const std::wstring encoded = L"/WINDOW=" + WindowValuesOf(window.given);
            if (encoded.size() >= size_t(valuesSize))
            {
                CopyMessage("the values saved in the setup window are too long for the setup",
                            message, size);
                return 3;
            }
            CopyWide(encoded, values, valuesSize);
            return 0;
        }
        case StagedWindowOutcome::NothingSaved:
            return 0;
        case StagedWindowOutcome::NotShown:
            CopyMessage("the setup window is not shown: " + window.cause, message, size);
            return 1;
        case StagedWindowOutcome::NotStarted:
            CopyMessage("the setup window could not start: " + window.cause, message, size);
            return 1;
        case StagedWindowOutcome::Unreadable:
            break;
        }
        CopyMessage("the values saved in the setup window cannot be read: " + window.cause,
                    message, size);
        return 3;
    }
    catch (...)
    {
        CopyMessage("the setup window failed: out of memory", message, size);
        return 3;
    }
}

// Value index (0 to 4) of what /WINDOW= carried: 0 with it in value ("" not
// given), 2 when encoded is not what RunSetupWindow writes.
extern "C" __declspec(dllexport) int __stdcall WindowValue(const wchar_t* encoded, int index,
                                                           wchar_t* value, int size)
{
    try
    {
        CopyWide(L"", value, size);
        const auto values = DecodeWindowValues(encoded ? encoded : L"");
        if (!values || index < 0 || size_t(index) >= values->size())
            return 2;
        if ((*values)[index].size() >= size_t(size))
            return 2;
        CopyWide((*values)[index], value, size);
        return 0;
    }
    catch (...)
    {
        return 2;
    }
}

// Starts program with parameters elevated (Windows asks for an
// administrator's approval when this process is not), and waits for it to
// end. 0 with its exit code in exitCode; 4 when it could not be started,
// with why in message (the approval refused among them).
extern "C" __declspec(dllexport) int __stdcall RunElevated(const wchar_t* program,
                                                           const wchar_t* parameters, HWND parent,
                                                           DWORD* exitCode, wchar_t* message,
                                                           int size)
{
    try
    {
        SHELLEXECUTEINFOW run{};
        run.cbSize = sizeof run;
        run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        run.hwnd = parent;
        run.lpVerb = L"runas";
        run.lpFile = program;
        run.lpParameters = parameters;
        run.nShow = SW_SHOWNORMAL;
        if (!::ShellExecuteExW(&run) || !run.hProcess)
        {
            const DWORD error = ::GetLastError();
            CopyMessage(error == ERROR_CANCELLED
                            ? std::string("an administrator's approval was not given")
                            : SystemText(error),
                        message, size);
            return 4;
        }
        const file::CFileHandle process(run.hProcess);
        ::WaitForSingleObject(run.hProcess, INFINITE);
        DWORD code = 4;
        ::GetExitCodeProcess(run.hProcess, &code);
        if (exitCode)
            *exitCode = code;
        return 0;
    }
    catch (...)
    {
        CopyMessage("the setup could not be started: out of memory", message, size);
        return 4;
    }
}

// 1 when this process runs elevated or as LocalSystem, else 0.
extern "C" __declspec(dllexport) int __stdcall ProcessIsElevated()
{
    return RunsElevated() ? 1 : 0;
}
