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

// What the picker's modal run ended with.
enum class PickResult
{
    Accepted,  // a folder that exists now: GetSelectedPath() names it
    Cancelled, // closed without one, or the shell gave no picker
};

class CPathDialog
{
public:
    // Owned by the window that is active now (the setup form while it is up).
    // initialFolder: UTF-8, where the tree and the box start. pathBoxLabel: a
    // window whose text says what the path is for, by which screen readers
    // call the path box; null leaves the name the platform derives.
    CPathDialog(std::string initialFolder, HWND pathBoxLabel);
    CPathDialog(const CPathDialog&) = delete;
    CPathDialog& operator=(const CPathDialog&) = delete;

    PickResult DoModal();
    // The accepted path, UTF-8, as typed or picked, without a final backslash.
    const std::string& GetSelectedPath() const { return m_strPath; }

    static int CALLBACK BrowseCallbackProc(HWND hWnd, UINT msg, LPARAM lp, LPARAM data);

private:
    friend class CPathDialogSub;

    void OnInitialized(HWND hWnd);
    void OnSelectionChanged(PCIDLIST_ABSOLUTE pidl);
    HWND PathBox() const;
    void ReadPathBox();
    void EnableOK(bool enable) const;

    std::string m_strInitialPath;
    HWND m_hPathBoxLabel;
    std::string m_strPath; // the path box's text, as last read
    BROWSEINFOW m_browseInfo{};
    HWND m_hPickerWnd = nullptr;
    HWND m_hOwnerWnd = nullptr;
    bool m_bAccepted = false;
    CPathDialogSub m_wndSub;
    win::CAccessibleLabels m_pathBoxName;
};
