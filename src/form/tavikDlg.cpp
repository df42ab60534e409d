#include "form/tavikDlg.h"

#include "folder/PathDialog.h"
#include "resource.h"
#include "form/AddressCombo.h"
#include "setup/ClientSettings.h"
#include "setup/CommitMessages.h"
#include "setup/Installation.h"
#include "setup/SetupInput.h"
#include "ui/AbDlg.h"
#include "ui/CreditHover.h"
#include "ui/HeaderBand.h"
#include "win/Dpi.h"
#include "win/MessageBox.h"
#include "win/WinApp.h"

#include "ProgramVersion.h"

#include <windowsx.h>

namespace
{

// The revision mark is the version, in the short form the label has room for.
const char kCredit[] = "by Tavik Team, v" TAVIK_VERSION_STRING ", tavik.example.org";
const char kAboutProgrammer[] = "Programming: Lev Tavrin (tavik)";
const char kAboutBugReports[] = "Bugs and wishes: bugs@tavik.example.org";
const char kAboutRights[] = "(c) 2026 Tavik Team. All rights reserved.";

// Each input is read out by the label and described by the hint shown beside
// it. The template puts them after their fields, where screen readers do not
// look for a field's label.
struct InputLabel
{
    int input;
    int label;
    int hint; // 0: none
};
const InputLabel kInputLabels[] = {
    {IDC_NICK, IDC_NICK_LABEL, IDC_NICK_HINT},
    {IDC_IP, IDC_IP_LABEL, IDC_IP_HINT},
    {IDC_DOWNLOAD_DIR, IDC_DOWNLOAD_LABEL, 0},
};

const char* BuiltIn(const char* element)
{
    return FindWindowText(element)->builtIn;
}

} // namespace

CtavikDlg::CtavikDlg()
    : win::CDialog(IDD_TAVIK_DIALOG), m_strNick(kDefaultNick), m_bUseRussian(0),
      m_strNickLabel(BuiltIn("NickFiled")), m_strIPHint(BuiltIn("IPHelp")),
      m_strIPLabel(BuiltIn("IPFiled")), m_strNickHint(BuiltIn("NickHelp")),
      m_strDownloadLabel(BuiltIn("DownloadPath")), m_strDownloadDir(kDefaultDownloadDir),
      m_bShareDownloads(0), m_strCredit(kCredit)
{
    // A shared resource icon: the system frees it with the module.
    m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

void CtavikDlg::DoDataExchange(win::CDataExchange& dx)
{
    dx.Text(IDC_NICK, m_strNick);
    dx.Check(IDC_USE_RUSSIAN, m_bUseRussian);
    dx.Control(IDC_USE_RUSSIAN, m_chkUseRussian);
    dx.Text(IDC_NICK_LABEL, m_strNickLabel);
    dx.Text(IDC_IP_HINT, m_strIPHint);
    dx.Control(IDC_NEXT, m_btnNext);
    dx.Text(IDC_IP_LABEL, m_strIPLabel);
    dx.Text(IDC_NICK_HINT, m_strNickHint);
    dx.Control(IDC_DOWNLOAD_LABEL, m_lblDownload);
    dx.Text(IDC_DOWNLOAD_LABEL, m_strDownloadLabel);
    dx.Control(IDC_BROWSE, m_btnBrowse);
    dx.Control(IDC_SHARE, m_chkShare);
    dx.Text(IDC_DOWNLOAD_DIR, m_strDownloadDir);
    dx.Check(IDC_SHARE, m_bShareDownloads);
    dx.Control(IDC_CREDIT, m_lblCredit);
    dx.Text(IDC_CREDIT, m_strCredit);
    dx.Control(IDC_PACKAGE_PICTURE, m_picBanner);
    dx.Control(IDC_HEADER_FRAME, m_lblHeaderFrame);
    dx.ComboString(IDC_IP, m_strIP);
    dx.Control(IDC_IP, m_cmbIP);
}

bool CtavikDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result)
{
    switch (msg)
    {
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<INT_PTR>(OnQueryDragIcon());
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return false; // and the default processing
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wp));
        return false; // and the default: the window takes the suggested size
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        OnSystemColoursChanged();
        return false;
    case WM_COMMAND:
        if (IsCommand(wp, IDOK, BN_CLICKED))
            OnNext();
        else if (IsCommand(wp, IDC_BROWSE, BN_CLICKED))
            OnBrowse();
        else if (IsCommand(wp, IDC_CREDIT, STN_CLICKED))
            OnCreditClicked();
        else
            return false;
        return true;
    }
    return false;
}

BOOL CtavikDlg::OnInitDialog()
{
    win::CDialog::OnInitDialog();
    m_nDpi = win::DpiOf(m_hWnd);
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    LabelInputs();

    const Installation installation =
        OpenInstallation(win::CurrentDirectory(), m_settingsDoc, m_setupDoc);
    m_strSettingsPath = installation.settingsPath;
    m_strInstallDir = installation.folder;
    m_strIP = EnumerateLocalAddresses(m_cmbIP, installation.addresses);
    const int count = m_cmbIP.GetCount();
    if (count > 0)
        m_cmbIP.SetCurSel(count - 1);
    if (!installation.SettingsLoaded())
    {
        FailToStart();
        return TRUE;
    }

    // The same first values as the unattended setup takes.
    const StartValues& start = installation.start;
    ShowTexts(start.texts);
    m_strDownloadDir = start.downloadDir;
    m_bShareDownloads = CheckOf(start.sharing);
    m_bUseRussian = CheckOf(start.language);
    m_strDescription = start.description;
    m_strClientMode = start.clientMode;
    m_messages = start.messages;

    UpdateData(win::DataDirection::ToControls);
    return TRUE;
}

// Each text where the window shows it: the labels' through their members,
// which the data exchange then shows, the captions on their controls.
void CtavikDlg::ShowTexts(const WindowTextValues& texts)
{
    for (size_t i = 0; i < kWindowTextCount; ++i)
    {
        const WindowText& row = WindowTexts()[i];
        switch (row.place)
        {
        case TextPlace::WindowCaption:
            win::SetWindowTextUtf8(m_hWnd, texts[i]);
            break;
        case TextPlace::HeaderTitle:
            m_strHeaderTitle = texts[i];
            break;
        case TextPlace::HeaderText:
            m_strHeaderText = texts[i];
            break;
        case TextPlace::Caption:
            win::SetWindowTextUtf8(GetDlgItem(row.control), texts[i]);
            break;
        case TextPlace::Label:
            LabelText(row.control) = texts[i];
            break;
        }
    }
}

// The member that holds the text of label control, as the data exchange binds them.
std::string& CtavikDlg::LabelText(int control)
{
    switch (control)
    {
    case IDC_NICK_LABEL:
        return m_strNickLabel;
    case IDC_IP_HINT:
        return m_strIPHint;
    case IDC_IP_LABEL:
        return m_strIPLabel;
    case IDC_NICK_HINT:
        return m_strNickHint;
    }
    return m_strDownloadLabel;
}

// The labels' texts are read whenever a screen reader asks, so whatever
// relabels them later needs no step here.
void CtavikDlg::LabelInputs()
{
    for (const InputLabel& row : kInputLabels)
        m_inputLabels.Add(GetDlgItem(row.input), GetDlgItem(row.label),
                          row.hint ? GetDlgItem(row.hint) : nullptr);
}

// Nothing has been changed, and nothing may be written on the way out: the
// modal run ends before the window is shown, and the program with exit code 1.
void CtavikDlg::FailToStart()
{
    ShowError(kCannotOpenSettings, kCannotOpenSettingsCaption);
    EndDialog(kCannotStart);
}

void CtavikDlg::ShowError(const std::string& text, const std::string& caption)
{
    win::MessageBoxUtf8(m_hWnd, text, caption, MB_ICONERROR);
}

void CtavikDlg::OnNext()
{
    UpdateData(win::DataDirection::FromControls);

    const SetupInputStatus status = CheckSetupInput(m_strNick, m_strIP);
    if (status != InputOK)
    {
        const MessageText& message = InputMessage(m_messages, status);
        ShowError(message.text, message.caption);
        return;
    }
    if (Commit())
        win::CDialog::OnOK();
}

// The file is either saved whole or, with the document in memory, left as it
// was loaded: a failed attempt is told, and the next one starts afresh.
bool CtavikDlg::Commit()
{
    ClientSettingsValues values;
    values.nick = m_strNick;
    values.ip = m_strIP;
    values.descriptionMode = m_strDescription;
    values.clientMode = m_strClientMode;
    values.downloadDir = m_strDownloadDir;
    values.sharing = SharingOf(m_bShareDownloads);
    values.language = LanguageOf(m_bUseRussian);
    values.installDir = m_strInstallDir;
    const CommitResult result = CommitClientSettings(m_settingsDoc, values);
    if (result.status == CommitSaved)
        return true;
    const MessageText message = DescribeCommitFailure(result, m_strSettingsPath, m_messages);
    ShowError(message.text, message.caption);
    return false;
}

void CtavikDlg::OnBrowse()
{
    // What was typed in the other fields must survive the exchange back below.
    UpdateData(win::DataDirection::FromControls);
    // The picker starts in the installation folder, not at the current choice.
    CPathDialog picker;
    picker.m_hPathBoxLabel = m_lblDownload.m_hWnd; // the box holds the download folder
    if (picker.DoModal() != 1)
        return;
    m_strDownloadDir = picker.GetSelectedPath() + "\\";
    UpdateData(win::DataDirection::ToControls);
}

void CtavikDlg::OnPaint()
{
    win::CPaintDC dc(m_hWnd);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The band grows with the dialog, which the screen's DPI sizes.
    const RECT frame = m_lblHeaderFrame.GetWindowRect();
    PaintHeaderBand(dc.Handle(), client.right - client.left,
                    LayoutHeaderBand(HeaderFrameHeight(frame.bottom - frame.top, m_nDpi)),
                    CurrentHeaderColours(), m_strHeaderTitle, m_strHeaderText);

    if (::IsIconic(m_hWnd))
    {
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.Handle()), 0);
        const int cxIcon = ::GetSystemMetrics(SM_CXICON);
        const int cyIcon = ::GetSystemMetrics(SM_CYICON);
        ::GetClientRect(m_hWnd, &client);
        const int x = (client.right - client.left - cxIcon + 1) / 2;
        const int y = (client.bottom - client.top - cyIcon + 1) / 2;
        ::DrawIcon(dc.Handle(), x, y, m_hIcon);
    }
    // Otherwise the dialog manager has already drawn the background and the
    // controls paint themselves: there is nothing left for default painting.
}

// The system scales the template's controls; the band, its fonts and its
// layout are drawn anew for the new DPI.
void CtavikDlg::OnDpiChanged(UINT dpi)
{
    m_nDpi = dpi;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

HCURSOR CtavikDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CtavikDlg::OnMouseMove(UINT, POINT point)
{
    RECT rc = m_lblCredit.GetWindowRect();
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    m_lblCredit.EnableWindow(IsStrictlyInside(rc, point));
}

// A high-contrast theme switched on or off: the band changes colour, and the
// controls repaint in the new system colours with it.
void CtavikDlg::OnSystemColoursChanged()
{
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CtavikDlg::OnCreditClicked()
{
    CAbDlg about;
    about.m_strProgrammer = kAboutProgrammer;
    about.m_strBugReports = kAboutBugReports;
    about.m_strRights = kAboutRights;
    about.DoModal();
}
