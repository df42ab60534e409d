// installfolder.dll: what the NSIS setup cannot do in its own script. The
// setup extracts it to its own temporary folder, as it does its plug-ins,
// and calls it through the System plug-in before anything is installed.
#include "setupfolder/LogFile.h"
#include "setupfolder/PrepareFolder.h"

#include "text/Utf8.h"

#include <windows.h>

namespace
{

void CopyMessage(const std::string& utf8, wchar_t* message, int size)
{
    if (!message || size <= 0)
        return;
    const std::wstring wide = text::Utf8ToWide(utf8);
    const size_t length = wide.size() < size_t(size) ? wide.size() : size_t(size) - 1;
    wide.copy(message, length);
    message[length] = L'\0';
}

} // namespace

// The System plug-in finds the entry by its plain name; MinGW's linker is
// told so by --kill-at, Microsoft's here.
#if defined(_MSC_VER) && defined(_M_IX86)
#pragma comment(linker, "/EXPORT:PrepareInstallFolder=_PrepareInstallFolder@16")
#pragma comment(linker, "/EXPORT:CheckLogFile=_CheckLogFile@12")
#endif

// Prepares folder as setupfolder::PrepareInstallFolder does; earlier is
// nonzero when the setup's registry record names this folder as its own.
// Answers the outcome's number (0 made, 1 accepted, 2 refused, 4 failed)
// and puts its message, cut to size characters with the final NUL, into
// message. Nothing thrown crosses into the setup.
extern "C" __declspec(dllexport) int __stdcall PrepareInstallFolder(const wchar_t* folder,
                                                                    int earlier, wchar_t* message,
                                                                    int size)
{
    try
    {
        const setupfolder::FolderResult result =
            setupfolder::PrepareInstallFolder(folder ? folder : L"", earlier != 0);
        CopyMessage(result.message, message, size);
        return static_cast<int>(result.outcome);
    }
    catch (...)
    {
        CopyMessage("the installation folder could not be checked: out of memory", message, size);
        return static_cast<int>(setupfolder::FolderOutcome::Failed);
    }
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
