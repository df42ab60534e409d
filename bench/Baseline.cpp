// The least a setup dialog must do, for the benchmark to compare tavik with:
// the same window, both files loaded with the same DOM at start, and on Next
// the nick changed, one shared folder added and the file saved whole or not at
// all: the DOM's own save into a temporary file beside it, flushed, then moved
// over the file in one rename.
#include "resource.h"

#include "xml/Msxml.h" // the platform's interfaces, with the uuids mingw-w64 leaves out

#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace
{

ComPtr<IXMLDOMDocument> g_settings;
ComPtr<IXMLDOMDocument> g_setup;
wchar_t g_settingsPath[MAX_PATH];

VARIANT StringVariant(const wchar_t* text)
{
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = ::SysAllocString(text);
    return v;
}

ComPtr<IXMLDOMDocument> LoadDocument(const wchar_t* path)
{
    ComPtr<IXMLDOMDocument> doc;
    if (FAILED(::CoCreateInstance(xml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER,
                                  __uuidof(IXMLDOMDocument), &doc)))
        return nullptr;
    doc->put_async(VARIANT_FALSE);
    doc->put_preserveWhiteSpace(VARIANT_TRUE);
    VARIANT source = StringVariant(path);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    doc->load(source, &loaded);
    ::VariantClear(&source);
    return loaded == VARIANT_TRUE ? doc : nullptr;
}

ComPtr<IXMLDOMNode> Select(IXMLDOMDocument* doc, const wchar_t* path)
{
    ComPtr<IXMLDOMNode> node;
    BSTR query = ::SysAllocString(path);
    doc->selectSingleNode(query, &node);
    ::SysFreeString(query);
    return node;
}

void Commit(HWND dialog)
{
    wchar_t nick[256] = {};
    ::GetDlgItemTextW(dialog, IDC_NICK, nick, 256);
    BSTR text = ::SysAllocString(nick);
    if (ComPtr<IXMLDOMNode> node = Select(g_settings.Get(), L"*/Settings/Nick"))
        node->put_text(text);
    ::SysFreeString(text);

    ComPtr<IXMLDOMNode> share = Select(g_settings.Get(), L"*/Share");
    ComPtr<IXMLDOMElement> directory;
    BSTR name = ::SysAllocString(L"Directory");
    g_settings->createElement(name, &directory);
    ::SysFreeString(name);
    if (share && directory)
    {
        BSTR attribute = ::SysAllocString(L"Virtual");
        VARIANT value = StringVariant(L"Downloads");
        directory->setAttribute(attribute, value);
        ::VariantClear(&value);
        ::SysFreeString(attribute);
        BSTR folder = ::SysAllocString(L"C:\\downloads\\");
        directory->put_text(folder);
        ::SysFreeString(folder);
        ComPtr<IXMLDOMNode> first;
        share->get_firstChild(&first);
        VARIANT before;
        ::VariantInit(&before);
        if (first)
        {
            V_VT(&before) = VT_UNKNOWN;
            V_UNKNOWN(&before) = first.Get();
            first->AddRef();
        }
        ComPtr<IXMLDOMNode> inserted;
        share->insertBefore(directory.Get(), before, &inserted);
        ::VariantClear(&before);
    }
    wchar_t tempPath[MAX_PATH + 8];
    wsprintfW(tempPath, L"%s.new", g_settingsPath);
    VARIANT target = StringVariant(tempPath);
    const HRESULT saved = g_settings->save(target);
    ::VariantClear(&target);
    if (FAILED(saved))
        return;
    // A rename may reach the disk before the data it names: flush first.
    HANDLE file = ::CreateFileW(tempPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const BOOL flushed = ::FlushFileBuffers(file);
    ::CloseHandle(file);
    if (flushed)
        ::MoveFileExW(tempPath, g_settingsPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg)
    {
    case WM_INITDIALOG:
    {
        wchar_t folder[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, folder);
        wsprintfW(g_settingsPath, L"%s\\Zorvan.xml", folder);
        wchar_t setupPath[MAX_PATH];
        wsprintfW(setupPath, L"%s\\tavik.xml", folder);
        g_settings = LoadDocument(g_settingsPath);
        g_setup = LoadDocument(setupPath);
        if (!g_settings)
            ::EndDialog(dialog, 1);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK)
        {
            Commit(dialog);
            ::EndDialog(dialog, IDOK);
        }
        else if (LOWORD(wp) == IDCANCEL)
            ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    ::CoInitialize(nullptr);
    const INT_PTR result =
        ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_TAVIK_DIALOG), nullptr, DialogProc, 0);
    g_settings.Reset();
    g_setup.Reset();
    ::CoUninitialize();
    return result == IDOK ? 0 : 1;
}
