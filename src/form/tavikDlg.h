// The setup form: the one window of the program, its values and the two
// XML documents it works on.
#pragma once

#include "setup/MessageTexts.h"
#include "setup/WindowTexts.h"
#include "win/AccessibleText.h"
#include "win/Controls.h"
#include "win/Dialog.h"
#include "xml/XmlDocumentWrapper.h"

#include <string>

class CtavikDlg : public win::CDialog
{
public:
    CtavikDlg();

    // What the modal run ends with when the client settings cannot be loaded:
    // the message has been shown, and the process ends with exit code 1.
    static constexpr INT_PTR kCannotStart = 0x7A17;

protected:
    void DoDataExchange(win::CDataExchange& dx) override;
    BOOL OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnMouseMove(UINT flags, POINT point);
    void OnNext();
    void OnBrowse();
    void OnCreditClicked();

public:
    HICON m_hIcon = nullptr;
    std::string m_strSettingsPath;
    std::string m_strNick;
    int m_bUseRussian;
    std::string m_strInstallDir;
    win::CButton m_chkUseRussian;
    std::string m_strNickLabel;
    std::string m_strIPHint;
    win::CButton m_btnNext;
    std::string m_strIPLabel;
    std::string m_strNickHint;
    win::CStatic m_lblDownload;
    std::string m_strDownloadLabel;
    win::CButton m_btnBrowse;
    win::CButton m_chkShare;
    std::string m_strDownloadDir;
    int m_bShareDownloads;
    win::CStatic m_lblCredit;
    std::string m_strCredit;
    std::string m_strClientMode;
    std::string m_strHeaderText;
    std::string m_strHeaderTitle;
    CXmlDocumentWrapper m_setupDoc;
    CXmlDocumentWrapper m_settingsDoc;
    std::string m_strDescription;
    win::CStatic m_picBanner;
    win::CStatic m_lblHeaderFrame;
    std::string m_strIP;
    win::CComboBox m_cmbIP;

private:
    void OnDpiChanged(UINT dpi);
    void OnSystemColoursChanged();
    void FailToStart();
    void ShowTexts(const WindowTextValues& texts);
    std::string& LabelText(int control);
    void LabelInputs();
    bool Commit();
    void ShowError(const std::string& text, const std::string& caption);

    MessageTexts m_messages;               // the package's wording, or the built-in one
    win::CAccessibleLabels m_inputLabels;  // what screen readers call the inputs
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI; // what the header band is drawn for
};
