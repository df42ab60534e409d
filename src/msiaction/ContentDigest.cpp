#include "msiaction/ContentDigest.h"

#include <windows.h>
#include <wincrypt.h>

namespace msiaction
{
namespace
{

class CCryptProvider
{
public:
    CCryptProvider()
    {
        if (!::CryptAcquireContextW(&m_provider, nullptr, nullptr, PROV_RSA_AES,
                                    CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
            m_provider = 0;
    }
    ~CCryptProvider()
    {
        if (m_provider)
            ::CryptReleaseContext(m_provider, 0);
    }
    CCryptProvider(const CCryptProvider&) = delete;
    CCryptProvider& operator=(const CCryptProvider&) = delete;
    HCRYPTPROV get() const { return m_provider; }

private:
    HCRYPTPROV m_provider = 0;
};

class CCryptHash
{
public:
    explicit CCryptHash(HCRYPTPROV provider)
    {
        if (!provider || !::CryptCreateHash(provider, CALG_SHA_256, 0, 0, &m_hash))
            m_hash = 0;
    }
    ~CCryptHash()
    {
        if (m_hash)
            ::CryptDestroyHash(m_hash);
    }
    CCryptHash(const CCryptHash&) = delete;
    CCryptHash& operator=(const CCryptHash&) = delete;
    HCRYPTHASH get() const { return m_hash; }

private:
    HCRYPTHASH m_hash = 0;
};

} // namespace

std::wstring ContentDigest(std::string_view bytes)
{
    const CCryptProvider provider;
    const CCryptHash hash(provider.get());
    if (!hash.get())
        return std::wstring();
    // Fed in pieces a DWORD can count, whatever the file's size.
    constexpr size_t kPiece = 1u << 30;
    for (size_t at = 0; at < bytes.size(); at += kPiece)
    {
        const size_t size = bytes.size() - at < kPiece ? bytes.size() - at : kPiece;
        if (!::CryptHashData(hash.get(), reinterpret_cast<const BYTE*>(bytes.data() + at),
                             static_cast<DWORD>(size), 0))
            return std::wstring();
    }
    BYTE digest[32];
    DWORD length = sizeof digest;
    if (!::CryptGetHashParam(hash.get(), HP_HASHVAL, digest, &length, 0) || length != sizeof digest)
        return std::wstring();
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text;
    for (BYTE b : digest)
    {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

} // namespace msiaction
