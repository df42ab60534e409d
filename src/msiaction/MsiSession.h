// What the package's actions need of the running installation: its
// properties, and its log and error reporting. Windows Installer's own
// handles, closed by their owners.
#pragma once

#include "setup/RunReport.h"

#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <string>

namespace msiaction
{

// A handle of the Windows Installer API, closed with its owner.
class CMsiHandle
{
public:
    CMsiHandle() = default;
    explicit CMsiHandle(MSIHANDLE handle) : m_handle(handle) {}
    ~CMsiHandle()
    {
        if (m_handle)
            ::MsiCloseHandle(m_handle);
    }
    CMsiHandle(const CMsiHandle&) = delete;
    CMsiHandle& operator=(const CMsiHandle&) = delete;

    MSIHANDLE get() const { return m_handle; }
    MSIHANDLE* Receive() { return &m_handle; }

private:
    MSIHANDLE m_handle = 0;
};

// The property's value, "" when it is not set. A deferred action reads only
// CustomActionData this way.
std::wstring GetProperty(MSIHANDLE install, const wchar_t* name);

// False when the installation refused it.
bool SetProperty(MSIHANDLE install, const wchar_t* name, const std::wstring& value);

// The Binary table's stream key, whole, from an immediate action (a deferred
// one has no database); false when it cannot be read.
bool ReadBinary(MSIHANDLE install, const wchar_t* key, std::string& bytes);

// text (UTF-8) as one line of the installation's log. Nothing in it is
// taken for a property reference: it is passed as a record's field.
void LogInfo(MSIHANDLE install, const std::string& text);

// text (UTF-8) as the installation's error: in the log, in the error box of
// a full interface, and in the event log.
void ReportError(MSIHANDLE install, const std::string& text);

// text (UTF-8) in a box with OK where the interface shows one (the full
// one). Not every installer logs it: say it in the log too.
void ShowInformation(MSIHANDLE install, const std::string& text);

// Every line of report, each as its kind: information or error.
void LogReport(MSIHANDLE install, const RunReport& report);

} // namespace msiaction
