// The setup form: the one window of the program, its values and the two
// XML documents it works on.
#pragma once

#include "setup/ClientChoices.h"
#include "setup/Installation.h"
#include "setup/SetupChoices.h"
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
    // the message has been shown, and nothing was written.
    static constexpr INT_PTR kCannotStart = IDABORT;

private:
    void DoDataExchange(win::CDataExchange& dx) override;
    BOOL OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnMouseMove(UINT flags, POINT point);
    void OnNext();
    void OnBrowse();
    void OnCreditClicked();
    void OnDpiChanged(UINT dpi);
    void OnSystemColoursChanged();

    void FailToStart();
    void ShowTexts(const WindowTextValues& texts);
    std::string& LabelText(int control);
    void LabelInputs();
    void ShowChoices(const SetupChoices& choices);
    SetupChoices ReadChoices();
    bool Commit(const SetupChoices& choices);
    void ShowError(const std::string& text, const std::string& caption);

    // The form's state, in the order the data exchange and the start-up know
    // it. The installation's own paths, modes and messages are in
    // m_installation, which both programs hold alike. The controls are all
    // attached by the first exchange, as the window's description lists them,
    // though captions reach theirs by id through the text table. m_setupDoc
    // is read only by the start-up and kept, as it always was, until the form
    // ends: releasing it sooner would save a small file's DOM and nothing else.
    HICON m_hIcon = nullptr;
    std::string m_strNick;
    ClientLanguage m_bUseRussian;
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
    DownloadSharing m_bShareDownloads;
    win::CStatic m_lblCredit;
    std::string m_strCredit;
    std::string m_strHeaderText;
    std::string m_strHeaderTitle;
    CXmlDocumentWrapper m_setupDoc;
    CXmlDocumentWrapper m_settingsDoc;
    win::CStatic m_picBanner;
    win::CStatic m_lblHeaderFrame;
    std::string m_strIP;
    win::CComboBox m_cmbIP;

    Installation m_installation;           // what the start-up found
    // The choices as last shown or read. Those with a member above travel
    // through it; a choice without one is exchanged straight into its field.
    SetupChoices m_choices;
    win::CAccessibleLabels m_inputLabels;  // what screen readers call the inputs and the band
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI; // what the header band is drawn for
};
