/*
 * Asks a window's client object for its accessible name and description and returns them as wide
 * strings.
 */
#include "Accessible.h"

#include <oleacc.h>
#include <wrl/client.h>

namespace driver
{
namespace
{

std::wstring TakeBstr(BSTR text)
{
    // The length comes from the BSTR itself, not from a terminator; a null BSTR gives an empty
    // string.
    std::wstring taken(text ? text : L"", text ? ::SysStringLen(text) : 0);
    ::SysFreeString(text);
    return taken;
}

} // namespace

Spoken ReadAccessible(HWND hWnd)
{
    Spoken spoken;
    Microsoft::WRL::ComPtr<IAccessible> object;
    if (FAILED(::AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT),
                                            __uuidof(IAccessible),
                                            reinterpret_cast<void**>(object.GetAddressOf()))) ||
        !object)
        return spoken;
    spoken.answered = true;
    VARIANT self{};
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text)))
        spoken.name = TakeBstr(text);
    // TakeBstr has freed the first string; clearing the pointer keeps a call that succeeds without
    // setting it from freeing it twice.
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(self, &text)))
        spoken.description = TakeBstr(text);
    return spoken;
}

} // namespace driver
