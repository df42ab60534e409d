// The least a setup dialog must do, for the benchmark to compare tavik with:
// the same window with the classic common controls, both files loaded with
// the same DOM at start, the host's addresses looked up into the address box
// and the window's texts and values put into their controls; on Next the five
// inputs read and written, one shared folder added and the file saved
// whole or not at all: the DOM's own save into a temporary file beside it,
// flushed, then moved over the file in one rename.
#include <winsock2.h>

#include "resource.h"

#include "xml/Msxml.h" // the platform's interfaces, with the uuids mingw-w64 leaves out

#include <commctrl.h>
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

// The required look-up: every address of the host's name, the last one shown.
void ShowAddresses(HWND dialog)
{
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    char name[256];
    const hostent* host = ::gethostname(name, sizeof name) == 0 ? ::gethostbyname(name) : nullptr;
    for (char** entry = host ? host->h_addr_list : nullptr; entry && *entry; ++entry)
    {
        in_addr address;
        ::memcpy(&address, *entry, sizeof address);
        const char* text = ::inet_ntoa(address);
        ::SendDlgItemMessageA(dialog, IDC_IP, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        ::SetDlgItemTextA(dialog, IDC_IP, text);
    }
    ::WSACleanup();
}

ComPtr<IXMLDOMNode> Select(IXMLDOMDocument* doc, const wchar_t* path)
{
    ComPtr<IXMLDOMNode> node;
    BSTR query = ::SysAllocString(path);
    doc->selectSingleNode(query, &node);
    ::SysFreeString(query);
    return node;
}

// The text of the settings' element at path, where there is one.
void SetText(const wchar_t* path, const wchar_t* value)
{
    BSTR text = ::SysAllocString(value);
    if (ComPtr<IXMLDOMNode> node = Select(g_settings.Get(), path))
        node->put_text(text);
    ::SysFreeString(text);
}

// The window's texts and first values, as the configuration gives them.
void ShowTexts(HWND dialog)
{
    const struct
    {
        const wchar_t* path;
        int control;
    } texts[] = {{L"*/Interface/Caption", 0},
                 {L"*/Interface/Next", IDC_NEXT},
                 {L"*/PreSettings/DefDownloads", IDC_DOWNLOAD_DIR}};
    for (const auto& text : texts)
    {
        ComPtr<IXMLDOMNode> node = g_setup ? Select(g_setup.Get(), text.path) : nullptr;
        BSTR value = nullptr;
        if (node && SUCCEEDED(node->get_text(&value)) && value)
            ::SetWindowTextW(text.control ? ::GetDlgItem(dialog, text.control) : dialog, value);
        ::SysFreeString(value);
    }
    ::CheckDlgButton(dialog, IDC_SHARE, BST_CHECKED);
}

void Commit(HWND dialog)
{
    wchar_t nick[256] = {}, ip[64] = {}, downloads[MAX_PATH] = {};
    ::GetDlgItemTextW(dialog, IDC_NICK, nick, 256);
    ::GetDlgItemTextW(dialog, IDC_IP, ip, 64);
    ::GetDlgItemTextW(dialog, IDC_DOWNLOAD_DIR, downloads, MAX_PATH);
    const bool shared = ::IsDlgButtonChecked(dialog, IDC_SHARE) == BST_CHECKED;
    const bool russian = ::IsDlgButtonChecked(dialog, IDC_USE_RUSSIAN) == BST_CHECKED;
    SetText(L"*/Settings/Nick", nick);
    SetText(L"*/Settings/Server", ip);
    SetText(L"*/Settings/DownloadDirectory", downloads);
    SetText(L"*/Settings/LanguageFile", russian ? L"russian.xml" : L"english.xml");

    ComPtr<IXMLDOMNode> share = Select(g_settings.Get(), L"*/Share");
    ComPtr<IXMLDOMElement> directory;
    BSTR name = ::SysAllocString(L"Directory");
    g_settings->createElement(name, &directory);
    ::SysFreeString(name);
    if (share && directory && shared)
    {
        BSTR attribute = ::SysAllocString(L"Virtual");
        VARIANT value = StringVariant(L"Downloads");
        directory->setAttribute(attribute, value);
        ::VariantClear(&value);
        ::SysFreeString(attribute);
        BSTR folder = ::SysAllocString(downloads);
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
        ShowAddresses(dialog);
        g_settings = LoadDocument(g_settingsPath);
        g_setup = LoadDocument(setupPath);
        if (!g_settings)
            ::EndDialog(dialog, 1);
        else
            ShowTexts(dialog);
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
    ::InitCommonControls();
    ::CoInitialize(nullptr);
    const INT_PTR result =
        ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_TAVIK_DIALOG), nullptr, DialogProc, 0);
    g_settings.Reset();
    g_setup.Reset();
    ::CoUninitialize();
    return result == IDOK ? 0 : 1;
}
