#include "win/AccessibleText.h"

#include "platform/SystemLibraries.h"

#include <exception>

namespace win
{
namespace
{

using Microsoft::WRL::ComPtr;

// oleacc.dll is not a known DLL: it is taken from the system folder, never
// from the folder the program was started in, and only once a client asks.
class COleacc
{
public:
    COleacc()
    {
        HMODULE module = platform::LoadSystemLibrary(L"oleacc.dll"); // stays for the process
        if (!module)
            return;
        Bind(module, "CreateStdAccessibleObject", m_createStandard);
        Bind(module, "LresultFromObject", m_lresultFromObject);
        Bind(module, "ObjectFromLresult", m_objectFromLresult);
    }

    bool Loaded() const { return m_createStandard && m_lresultFromObject && m_objectFromLresult; }

    HRESULT CreateStandard(HWND hWnd, ComPtr<IAccessible>& object) const
    {
        return m_createStandard(hWnd, OBJID_CLIENT, __uuidof(IAccessible), &object);
    }
    // Takes over the reference that own carries.
    HRESULT FromLresult(LRESULT own, WPARAM wp, ComPtr<IAccessible>& object) const
    {
        return m_objectFromLresult(own, __uuidof(IAccessible), wp, &object);
    }
    LRESULT ToLresult(WPARAM wp, IAccessible* object) const
    {
        return m_lresultFromObject(__uuidof(IAccessible), wp, object);
    }

private:
    template <class Function> static void Bind(HMODULE module, const char* name, Function& function)
    {
        // Through the generic function type, which any function pointer converts to and from.
        function = reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
    }

    decltype(&::CreateStdAccessibleObject) m_createStandard = nullptr;
    decltype(&::LresultFromObject) m_lresultFromObject = nullptr;
    decltype(&::ObjectFromLresult) m_objectFromLresult = nullptr;
};

const COleacc& Oleacc()
{
    static const COleacc oleacc;
    return oleacc;
}

bool IsClientRequest(UINT msg, LPARAM lp)
{
    // The object id is a 32-bit value, whichever way it was widened.
    return msg == WM_GETOBJECT && static_cast<DWORD>(lp) == static_cast<DWORD>(OBJID_CLIENT);
}

} // namespace

LRESULT CAccessibleText::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    const LRESULT own = CWnd::WindowProc(msg, wp, lp);
    return IsClientRequest(msg, lp) ? Renamed(own, wp) : own;
}

// own: the control's answer, 0 when it leaves the request to the platform.
LRESULT CAccessibleText::Renamed(LRESULT own, WPARAM wp) noexcept
{
    const COleacc& oleacc = Oleacc();
    if (!oleacc.Loaded())
        return own;
    ComPtr<IAccessible> standard;
    const HRESULT hr =
        own > 0 ? oleacc.FromLresult(own, wp, standard) : oleacc.CreateStandard(m_hWnd, standard);
    if (FAILED(hr) || !standard)
        return 0; // the platform makes its standard object
    ComPtr<IAccessible> answer = standard;
    try
    {
        answer = MakeNamedAccessible(standard, m_texts);
    }
    catch (const std::exception&)
    {
        // The unnamed object is still better than none.
    }
    const LRESULT result = oleacc.ToLresult(wp, answer.Get());
    return result > 0 ? result : 0;
}

bool CAccessibleLabels::Add(HWND control, HWND label, HWND hint)
{
    const AccessibleTexts texts{label, hint};
    if (!Answer(control, texts))
        return false;
    COMBOBOXINFO combo{};
    combo.cbSize = sizeof combo;
    if (::GetComboBoxInfo(control, &combo) && combo.hwndItem && combo.hwndItem != control)
        return Answer(combo.hwndItem, texts);
    return true;
}

bool CAccessibleLabels::Answer(HWND control, const AccessibleTexts& texts)
{
    auto answering = std::make_unique<CAccessibleText>(texts);
    if (!answering->SubclassWindow(control))
        return false;
    m_controls.push_back(std::move(answering));
    return true;
}

} // namespace win
