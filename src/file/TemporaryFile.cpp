#include "file/TemporaryFile.h"

namespace file
{
namespace
{

// What the temporary file's handle may do: write the text, carry the old
// file's compression (which takes read and write) and remove the file.
constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE | DELETE;

bool IsOwnerRefused(DWORD error)
{
    return error == ERROR_INVALID_OWNER || error == ERROR_INVALID_PRIMARY_GROUP;
}

// old's DACL with its control bits, no owner and no group: the system gives
// the new file this process's. Points into security, which must outlive it.
bool DaclOnly(std::vector<BYTE>& security, SECURITY_DESCRIPTOR& result)
{
    BYTE* from = security.data();
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    constexpr SECURITY_DESCRIPTOR_CONTROL kKept =
        SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED | SE_DACL_AUTO_INHERIT_REQ;
    return ::InitializeSecurityDescriptor(&result, SECURITY_DESCRIPTOR_REVISION) &&
           ::GetSecurityDescriptorDacl(from, &present, &dacl, &defaulted) &&
           ::SetSecurityDescriptorDacl(&result, present, dacl, defaulted) &&
           ::GetSecurityDescriptorControl(from, &control, &revision) &&
           ::SetSecurityDescriptorControl(&result, kKept, control & kKept);
}

} // namespace

CTemporaryFile::CTemporaryFile(std::wstring path, CFileHandle file)
    : m_path(std::move(path)), m_file(std::move(file))
{
}

CTemporaryFile::~CTemporaryFile()
{
    Remove();
}

CTemporaryFile& CTemporaryFile::operator=(CTemporaryFile&& other) noexcept
{
    if (this != &other)
    {
        Remove();
        m_path = std::move(other.m_path);
        m_file = std::move(other.m_file);
        other.m_path.clear();
    }
    return *this;
}

void CTemporaryFile::Release()
{
    m_path.clear();
    m_file.reset();
}

void CTemporaryFile::Remove()
{
    if (m_path.empty())
        return;
    if (IsOpen())
    {
        FILE_DISPOSITION_INFO remove{TRUE};
        ::SetFileInformationByHandle(m_file.get(), FileDispositionInfo, &remove, sizeof remove);
        m_file.reset();
    }
    m_path.clear();
}

DWORD CreateTemporaryFile(const std::wstring& tempPath, const OldFile& old,
                          const CReplacementCalls& calls, CTemporaryFile& temp)
{
    const DWORD flags = (old.attributes & FILE_ATTRIBUTE_ENCRYPTED) ? FILE_ATTRIBUTE_ENCRYPTED
                                                                    : FILE_ATTRIBUTE_NORMAL;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    std::vector<BYTE> security = old.security;
    if (!security.empty())
        attributes.lpSecurityDescriptor = security.data();
    CFileHandle file(calls.CreateTemporary(tempPath, kAccess, &attributes, flags));
    SECURITY_DESCRIPTOR daclOnly;
    if (file.get() == INVALID_HANDLE_VALUE && !security.empty() &&
        IsOwnerRefused(::GetLastError()))
    {
        if (!DaclOnly(security, daclOnly))
            return ::GetLastError();
        attributes.lpSecurityDescriptor = &daclOnly;
        file.reset(calls.CreateTemporary(tempPath, kAccess, &attributes, flags));
    }
    if (file.get() == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    temp = CTemporaryFile(tempPath, std::move(file));
    return ERROR_SUCCESS;
}

} // namespace file
