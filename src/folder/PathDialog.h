// The shell's folder picker with a path box above its tree: the user picks
// or types a folder, and OK is accepted only for a folder that exists or that
// the user agreed to create.
#pragma once

#include "folder/PathChecks.h"
#include "win/AccessibleText.h"
#include "win/Wnd.h"

#include <shlobj.h>

#include <string>

class CPathDialog;

// Subclasses the picker window to take over its OK and follow the path box.
class CPathDialogSub : public win::CWnd
{
public:
    CPathDialog* m_pPathDialog = nullptr;

    void OnOK();
    void OnEditChange();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

class CPathDialog
{
public:
    // Owned by the window that is active now (the setup form while it is up).
    CPathDialog();
    CPathDialog(const CPathDialog&) = delete;
    CPathDialog& operator=(const CPathDialog&) = delete;

    // The picker's checks, which need no picker (folder/PathChecks.h).
    static bool IsValidFolderName(const char* name) { return ::IsValidFolderName(name); }
    static FolderCheckResult CheckOrCreatePath(const char* path, PathCheckMode mode)
    {
        return ::CheckOrCreatePath(path, mode);
    }
    static FolderCheckResult EnsureFolderExists(const std::string& path, CFolderPrompt& prompt)
    {
        return ::EnsureFolderExists(path, prompt);
    }

    // 1 when a path was accepted, -1 otherwise (cancelled, or no picker).
    virtual INT_PTR DoModal();
    // The accepted path, UTF-8, as typed or picked, without a final backslash.
    std::string GetSelectedPath() const;

    static int CALLBACK BrowseCallbackProc(HWND hWnd, UINT msg, LPARAM lp, LPARAM data);

    const char* m_pszCaption = nullptr;     // UTF-8; null keeps the picker's own
    const char* m_pszInitialPath = nullptr; // UTF-8; null: the current directory
    // A window whose text says what the path is for: screen readers call the
    // path box by it. Null leaves the name the platform derives.
    HWND m_hPathBoxLabel = nullptr;

private:
    friend class CPathDialogSub;

    void OnInitialized(HWND hWnd);
    void OnSelectionChanged(PCIDLIST_ABSOLUTE pidl);
    HWND PathBox() const;
    void ReadPathBox();
    void EnableOK(bool enable) const;

    wchar_t m_szPath[MAX_PATH] = {};
    BROWSEINFOW m_browseInfo{};
    HWND m_hPickerWnd = nullptr;
    HWND m_hOwnerWnd = nullptr;
    bool m_bAccepted = false;
    CPathDialogSub m_wndSub;
    win::CAccessibleLabels m_pathBoxName;
};
