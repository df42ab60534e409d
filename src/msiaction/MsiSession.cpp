#include "msiaction/MsiSession.h"

#include "text/Utf8.h"

namespace msiaction
{
namespace
{

// A record whose message is its first field, taken as it is.
void SendText(MSIHANDLE install, INSTALLMESSAGE kind, const std::string& text)
{
    const CMsiHandle record(::MsiCreateRecord(1));
    if (!record.get())
        return;
    ::MsiRecordSetStringW(record.get(), 0, L"[1]");
    ::MsiRecordSetStringW(record.get(), 1, text::Utf8ToWide(text).c_str());
    ::MsiProcessMessage(install, kind, record.get());
}

} // namespace

std::wstring GetProperty(MSIHANDLE install, const wchar_t* name)
{
    wchar_t empty[1] = {};
    DWORD size = 0;
    UINT status = ::MsiGetPropertyW(install, name, empty, &size);
    if (status != ERROR_MORE_DATA && status != ERROR_SUCCESS)
        return std::wstring();
    std::wstring value(size + 1, L'\0');
    size = static_cast<DWORD>(value.size());
    status = ::MsiGetPropertyW(install, name, value.data(), &size);
    if (status != ERROR_SUCCESS)
        return std::wstring();
    value.resize(size);
    return value;
}

bool SetProperty(MSIHANDLE install, const wchar_t* name, const std::wstring& value)
{
    return ::MsiSetPropertyW(install, name, value.c_str()) == ERROR_SUCCESS;
}

bool ReadBinary(MSIHANDLE install, const wchar_t* key, std::string& bytes)
{
    const CMsiHandle database(::MsiGetActiveDatabase(install));
    CMsiHandle view, record;
    const CMsiHandle keyRecord(::MsiCreateRecord(1));
    if (!database.get() || !keyRecord.get())
        return false;
    ::MsiRecordSetStringW(keyRecord.get(), 1, key);
    if (::MsiDatabaseOpenViewW(database.get(), L"SELECT `Data` FROM `Binary` WHERE `Name` = ?",
                               view.Receive()) != ERROR_SUCCESS ||
        ::MsiViewExecute(view.get(), keyRecord.get()) != ERROR_SUCCESS ||
        ::MsiViewFetch(view.get(), record.Receive()) != ERROR_SUCCESS)
        return false;
    bytes.clear();
    char buffer[64 * 1024];
    for (;;)
    {
        DWORD got = sizeof buffer;
        if (::MsiRecordReadStream(record.get(), 1, buffer, &got) != ERROR_SUCCESS)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, got);
    }
}

void LogInfo(MSIHANDLE install, const std::string& text)
{
    SendText(install, INSTALLMESSAGE_INFO, text);
}

void ReportError(MSIHANDLE install, const std::string& text)
{
    SendText(install, INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR), text);
}

void ShowInformation(MSIHANDLE install, const std::string& text)
{
    SendText(install, INSTALLMESSAGE(INSTALLMESSAGE_USER | MB_OK | MB_ICONINFORMATION), text);
}

void LogReport(MSIHANDLE install, const RunReport& report)
{
    for (const ReportLine& line : report.lines)
        (line.kind == ReportLine::Error ? ReportError : LogInfo)(install, line.text);
}

} // namespace msiaction
