// Owners for the COM values the XML layer passes around, and the one way a
// failing status becomes an exception.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <comdef.h>
#include <wrl/client.h>

#include <string_view>

namespace xml
{

// Short name for WRL's reference-counting pointer; applying & to one releases what it holds before
// the callee writes a new pointer.
template <class T> using ComPtr = Microsoft::WRL::ComPtr<T>;

[[noreturn]] inline void ThrowComError(HRESULT hr)
{
    throw _com_error(hr);
}

// Throws on a failure status; S_FALSE and other successes pass.
inline void Check(HRESULT hr)
{
    if (FAILED(hr))
        ThrowComError(hr);
}

// Owns one BSTR. Null and empty both read as an empty View, so readers need not tell them apart.
class CBstr
{
public:
    CBstr() = default;
    explicit CBstr(std::wstring_view text)
        : m_bstr(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
        // An empty text still gets an allocated BSTR, so null here means that memory ran out.
        if (!m_bstr)
            ThrowComError(E_OUTOFMEMORY);
    }
    ~CBstr() { ::SysFreeString(m_bstr); }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;

    BSTR Get() const { return m_bstr; }
    // For calls that return a BSTR through a pointer. The old string is freed first because the
    // callee overwrites the pointer; the null keeps the destructor from freeing it again if the
    // callee writes nothing.
    BSTR* Receive()
    {
        ::SysFreeString(m_bstr);
        m_bstr = nullptr;
        return &m_bstr;
    }
    std::wstring_view View() const { return {m_bstr ? m_bstr : L"", ::SysStringLen(m_bstr)}; }

private:
    BSTR m_bstr = nullptr;
};

class CVariant
{
public:
    CVariant() { ::VariantInit(&m_v); }
    ~CVariant() { ::VariantClear(&m_v); }
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;

    static CVariant String(std::wstring_view text)
    {
        CVariant v;
        V_VT(&v.m_v) = VT_BSTR;
        V_BSTR(&v.m_v) = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!V_BSTR(&v.m_v))
            ThrowComError(E_OUTOFMEMORY);
        return v;
    }
    // Holds its own reference on the object.
    static CVariant Unknown(IUnknown* object)
    {
        CVariant v;
        V_VT(&v.m_v) = VT_UNKNOWN;
        V_UNKNOWN(&v.m_v) = object;
        // VariantClear will release the object, so v needs a reference of its own; object must not
        // be null.
        object->AddRef();
        return v;
    }
    static CVariant Dispatch(IDispatch* object)
    {
        CVariant v;
        V_VT(&v.m_v) = VT_DISPATCH;
        V_DISPATCH(&v.m_v) = object;
        object->AddRef();
        return v;
    }
    static CVariant Short(short value)
    {
        CVariant v;
        V_VT(&v.m_v) = VT_I2;
        V_I2(&v.m_v) = value;
        return v;
    }
    static CVariant Bool(bool value)
    {
        CVariant v;
        V_VT(&v.m_v) = VT_BOOL;
        // VARIANT_TRUE is -1, so storing the bool directly, as 1, would not match it.
        V_BOOL(&v.m_v) = value ? VARIANT_TRUE : VARIANT_FALSE;
        return v;
    }
    static CVariant Long(long value)
    {
        CVariant v;
        V_VT(&v.m_v) = VT_I4;
        V_I4(&v.m_v) = value;
        return v;
    }

    // Takes the value over bit for bit and leaves other empty, so that only one destructor frees
    // the string or releases the object.
    CVariant(CVariant&& other) noexcept
    {
        m_v = other.m_v;
        ::VariantInit(&other.m_v);
    }

    const VARIANT& Get() const { return m_v; }

private:
    VARIANT m_v;
};

} // namespace xml
