#include "setup/StagedWindow.h"

#include "setup/ElevatedRun.h"
#include "setup/LoadFailureText.h"
#include "setup/SavedValues.h"
#include "file/SystemText.h"
#include "text/Utf8.h"
#include "file/FileHandle.h"
#include "file/WholeFile.h"

#include <windows.h>

namespace
{

// tavik.exe in folder, run there until its window closes: its exit code, or
// nothing, with error set, when it could not be started.
std::optional<DWORD> RunWindow(const std::wstring& folder, DWORD& error)
{
    const std::wstring program = folder + L"\\tavik.exe";
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &si, &pi))
    {
        error = ::GetLastError();
        return std::nullopt;
    }
    const file::CFileHandle process(pi.hProcess), thread(pi.hThread);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD exitCode = 1;
    ::GetExitCodeProcess(pi.hProcess, &exitCode);
    return exitCode;
}

} // namespace

StagedWindowResult RunStagedWindow(const std::wstring& folder, const std::string& shipped)
{
    StagedWindowResult result;
    if (RunsAsLocalSystem())
    {
        result.outcome = StagedWindowOutcome::NotShown;
        result.cause = "the setup runs as LocalSystem";
        return result;
    }
    // Started elevated, the window would hand its rights on: it works only
    // in a folder no user can change, and the user's own temporary folder
    // is not one, since that user's unelevated programs share it.
    if (std::string fault = ElevatedFolderFault(text::WideToUtf8(folder)); !fault.empty())
    {
        result.outcome = StagedWindowOutcome::NotShown;
        result.cause = "the setup runs elevated, and " + fault;
        return result;
    }
    DWORD error = ERROR_SUCCESS;
    const std::optional<DWORD> exitCode = RunWindow(folder, error);
    if (!exitCode)
    {
        result.outcome = StagedWindowOutcome::NotStarted;
        result.cause = SystemText(error);
        return result;
    }
    std::string saved;
    const std::wstring settings = folder + L"\\Zorvan.xml";
    if (*exitCode != 0 || !file::ReadWholeFile(settings, saved) || saved == shipped)
        return result;

    CXmlDocumentWrapper doc;
    XmlLoadError loadError;
    std::string cause;
    if (!doc.LoadBytes(saved, &loadError))
        cause = DescribeLoadFailure(loadError);
    else if (!TakeSavedValues(doc, ClientModeOf(text::WideToUtf8(folder)), result.given, cause))
        cause = "it is not what the setup window writes: " + cause;
    if (!cause.empty())
    {
        result.outcome = StagedWindowOutcome::Unreadable;
        result.cause = text::WideToUtf8(settings) + ": " + cause;
        result.given = GivenChoices();
        return result;
    }
    result.outcome = StagedWindowOutcome::Saved;
    return result;
}
