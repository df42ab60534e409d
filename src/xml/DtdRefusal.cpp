/*
 * Decides whether a parse failed because of a DTD, from the parser's status or else from the
 * document's first 64 KB. The file and in-memory variants share the same byte search.
 */
#include "xml/DtdRefusal.h"

namespace xml
{
namespace
{

bool NamesTheDtd(HRESULT code)
{
    return code == static_cast<HRESULT>(0xC00CE584) || // DTD is prohibited (MSXML 6)
           code == static_cast<HRESULT>(0xC00CEE4E);   // DTD is prohibited (the new parser)
}

// Where a declaration can be: before the root, after at most a long
// declaration and comments.
constexpr size_t kDoctypeHead = 64 * 1024;

} // namespace

bool DeclaresDoctype(const std::wstring& path)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // A file that cannot be opened or read counts as declaring none, which leaves the decision to
    // the status code.
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string head(kDoctypeHead, '\0');
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &read, nullptr);
    ::CloseHandle(file);
    if (!ok)
        return false;
    // Cut to what was read, so a short file is not searched with its zero padding.
    head.resize(read);
    return BytesDeclareDoctype(head);
}

bool BytesDeclareDoctype(const std::string& bytes)
{
    const std::string head = bytes.substr(0, kDoctypeHead);
    const std::string narrow = "<!DOCTYPE";
    std::string little, big;
    for (char c : narrow)
    {
        // UTF-16 puts a zero byte after each ASCII character (little-endian) or before it
        // (big-endian): "<" is 3C 00 or 00 3C.
        little += {c, '\0'};
        big += {'\0', c};
    }
    return head.find(narrow) != std::string::npos || head.find(little) != std::string::npos ||
           head.find(big) != std::string::npos;
}

bool IsRefusedForItsDtd(HRESULT code, const std::wstring& path)
{
    // The status is tested first, so the file is opened only when the code does not settle it.
    return NamesTheDtd(code) || DeclaresDoctype(path);
}

bool AreBytesRefusedForTheirDtd(HRESULT code, const std::string& bytes)
{
    return NamesTheDtd(code) || BytesDeclareDoctype(bytes);
}

} // namespace xml
