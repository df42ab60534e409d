/*
 * Wraps a control's standard accessible object in a COM object that answers name and description
 * itself and forwards the other accessibility calls. MakeNamedAccessible hands out the wrapper
 * with one reference. A client's question then reaches get_accName or get_accDescription, which
 * read the chosen window's text through ReadOut when it concerns the control itself. The wrapper
 * keeps the standard object alive by a reference, holds only handles to the text windows, and
 * deletes itself when its last reference is released.
 */
#include "win/NamedAccessible.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace win
{
namespace
{

using Microsoft::WRL::ComPtr;

// The '&' before a letter only underlines it; "&&" shows a single '&'.
std::wstring WithoutMnemonics(std::wstring_view text)
{
    std::wstring plain;
    plain.reserve(text.size());
    // The character after an '&' is copied unexamined, which is what turns "&&" into one '&':
    // "&Save && exit" becomes "Save & exit".
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'&')
        {
            // An '&' at the very end has nothing to mark and is dropped.
            if (++i == text.size())
                break;
        }
        plain += text[i];
    }
    return plain;
}

// A window's text as it is read out: S_FALSE and no text when it shows none.
// Nothing may be thrown back into the client's call.
HRESULT ReadOut(HWND from, BSTR* text) noexcept
{
    try
    {
        // One more than the length, because GetWindowTextW counts the terminating null in its
        // limit.
        std::wstring shown(static_cast<size_t>(::GetWindowTextLengthW(from)) + 1, L'\0');
        // Cut to what was really copied: the text may have changed since its length was asked. A
        // failed read gives 0 and so ends as S_FALSE below.
        shown.resize(static_cast<size_t>(
            ::GetWindowTextW(from, shown.data(), static_cast<int>(shown.size()))));
        const std::wstring plain = WithoutMnemonics(shown);
        if (plain.empty())
            return S_FALSE;
        *text = ::SysAllocStringLen(plain.data(), static_cast<UINT>(plain.size()));
        // On success the string belongs to the client, which frees it with SysFreeString.
        return *text ? S_OK : E_OUTOFMEMORY;
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (const std::exception&)
    {
        return E_FAIL;
    }
}

// A child is given as an integer id, and CHILDID_SELF (0) means the object itself. The type is
// tested first, since V_I4 on a variant of another type would read the wrong union member.
bool IsSelf(const VARIANT& child)
{
    return V_VT(&child) == VT_I4 && V_I4(&child) == CHILDID_SELF;
}

// Lives by its reference count alone: the private destructor rules out stack objects and a delete
// from outside.
class CNamedAccessible final : public IAccessible, public IOleWindow
{
public:
    CNamedAccessible(ComPtr<IAccessible> standard, const AccessibleTexts& texts)
        : m_standard(std::move(standard)), m_texts(texts)
    {
        // Clients find the control's window through this, where the standard
        // object offers it.
        m_standard.As(&m_window);
    }
    CNamedAccessible(const CNamedAccessible&) = delete;
    CNamedAccessible& operator=(const CNamedAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IUnknown is reached through IAccessible on each request: both bases carry an IUnknown,
        // and COM identity needs the same pointer every time.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *object = static_cast<IAccessible*>(this);
        else if (iid == __uuidof(IOleWindow) && m_window)
            *object = static_cast<IOleWindow*>(this);
        else
        {
            // Other interfaces of the standard object (its own extensions for
            // newer clients) would answer with the name this object replaces.
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out is a reference of its own, which the client releases.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        // Interlocked, so that calls from different threads keep the count right.
        return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs));
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because m_nRefs is gone once the object has deleted
        // itself.
        const ULONG left = static_cast<ULONG>(::InterlockedDecrement(&m_nRefs));
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: clients of accessibility call the interface directly; a
    // late-bound call would reach the standard object's name, so none is offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        // Cleared even though the call is refused, so the client finds no stale pointer.
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible: the two replaced answers.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        // ReadOut's S_FALSE is passed on as the answer: an empty label does not bring the standard
        // name back.
        if (IsSelf(child) && m_texts.nameFrom)
            return ReadOut(m_texts.nameFrom, name);
        return m_standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!description)
            return E_POINTER;
        *description = nullptr;
        // Tested apart from nameFrom, so a control with a label but no hint keeps its standard
        // description.
        if (IsSelf(child) && m_texts.descriptionFrom)
            return ReadOut(m_texts.descriptionFrom, description);
        return m_standard->get_accDescription(child, description);
    }

    // IAccessible: everything else as the standard object answers it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return m_standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return m_standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        // A child object comes back unwrapped and answers with its own name.
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return m_standard->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override
    {
        return m_standard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return m_standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        return m_standard->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        // While nameFrom is set, a name put here for the control itself does not change what
        // get_accName answers.
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_standard->put_accValue(child, value);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        // Reached through IOleWindow, which QueryInterface grants only when m_window is set; hence
        // no null test.
        return m_window->GetWindow(window);
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override
    {
        return m_window->ContextSensitiveHelp(enter);
    }

private:
    ~CNamedAccessible() = default;

    // Starts at 1 for the creator, so the first holder must take the object over without another
    // AddRef.
    LONG m_nRefs = 1;
    ComPtr<IAccessible> m_standard;
    // Null when the standard object has no IOleWindow.
    ComPtr<IOleWindow> m_window;
    AccessibleTexts m_texts;
};

} // namespace

ComPtr<IAccessible> MakeNamedAccessible(ComPtr<IAccessible> standard, const AccessibleTexts& texts)
{
    ComPtr<IAccessible> named;
    // Attach takes over the constructor's count of 1. Assigning the raw pointer would add a second
    // reference that nobody releases, and the object would never be deleted.
    named.Attach(new CNamedAccessible(std::move(standard), texts));
    return named;
}

} // namespace win
