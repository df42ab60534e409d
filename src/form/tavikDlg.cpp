#include "form/tavikDlg.h"

#include "folder/PathDialog.h"
#include "resource.h"
#include "form/AddressCombo.h"
#include "setup/ClientSettings.h"
#include "setup/CommitMessages.h"
#include "setup/ElevatedRun.h"
#include "setup/InstallFolder.h"
#include "setup/Installation.h"
#include "setup/SetupInput.h"
#include "text/Utf8.h"
#include "ui/AbDlg.h"
#include "ui/CreditHover.h"
#include "ui/HeaderBand.h"
#include "win/Dpi.h"
#include "win/MessageBox.h"

#include "ProgramVersion.h"

#include <windowsx.h>

#include <stdexcept>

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

// The band's two lines as the text of the frame they are painted in, which
// names the frame for screen readers: a line with no text is left out, and
// '&' is doubled, as a label's text reads it out as one.
std::string HeaderLinesAsLabel(const std::string& title, const std::string& text)
{
    std::string label;
    for (const std::string* line : {&title, &text})
    {
        if (line->empty())
            continue;
        if (!label.empty())
            label += '\n';
        for (const char c : *line)
        {
            if (c == '&')
                label += '&';
            label += c;
        }
    }
    return label;
}

} // namespace

CtavikDlg::CtavikDlg()
    : win::CDialog(IDD_TAVIK_DIALOG), m_strNick(kDefaultNick),
      m_bUseRussian(ClientLanguage::English), m_strDownloadDir(kDefaultDownloadDir),
      m_bShareDownloads(DownloadSharing::Off), m_strCredit(kCredit)
{
    for (const WindowText& text : WindowTexts())
    {
        if (text.place == TextPlace::Label)
            LabelText(text.control) = text.builtIn;
    }
    // A shared resource icon: the system frees it with the module.
    m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

void CtavikDlg::DoDataExchange(win::CDataExchange& dx)
{
    dx.Text(IDC_NICK, m_strNick);
    dx.Check(IDC_USE_RUSSIAN, m_bUseRussian);
    dx.Control(IDC_USE_RUSSIAN, m_chkUseRussian);
    dx.Control(IDC_NEXT, m_btnNext);
    dx.Control(IDC_DOWNLOAD_LABEL, m_lblDownload);
    dx.Control(IDC_BROWSE, m_btnBrowse);
    dx.Control(IDC_SHARE, m_chkShare);
    dx.Text(IDC_DOWNLOAD_DIR, m_strDownloadDir);
    dx.Check(IDC_SHARE, m_bShareDownloads);
    dx.Control(IDC_CREDIT, m_lblCredit);
    dx.Label(IDC_CREDIT, m_strCredit);
    dx.Control(IDC_PACKAGE_PICTURE, m_picBanner);
    dx.Control(IDC_HEADER_FRAME, m_lblHeaderFrame);
    dx.ComboString(IDC_IP, m_strIP);
    dx.Control(IDC_IP, m_cmbIP);
    // The labels a package words, as its text table lists them.
    for (const WindowText& text : WindowTexts())
    {
        if (text.place == TextPlace::Label)
            dx.Label(text.control, LabelText(text.control));
    }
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

    // Elevated in a folder others may change, the start-up's clean-up and the
    // save would act by name on whatever links they placed there.
    const std::string folder = InstallationFolder("");
    if (const std::string fault = ElevatedFolderFault(folder); !fault.empty())
    {
        ShowError("tavik: " + fault + ".", kCannotOpenSettingsCaption);
        EndDialog(kCannotStart);
        return TRUE;
    }
    m_installation = OpenInstallation(folder, m_settingsDoc, m_setupDoc);
    ShowAddresses(m_cmbIP, m_installation.addresses);
    if (!m_installation.SettingsLoaded())
    {
        FailToStart();
        return TRUE;
    }
    // The same first values as the unattended setup takes.
    ShowTexts(m_installation.start.texts);
    ShowChoices(m_installation.start.choices);
    return TRUE;
}

// The user's values into the controls, and back.
void CtavikDlg::ShowChoices(const SetupChoices& choices)
{
    m_choices = choices;
    m_strNick = choices.nick;
    m_strIP = choices.ip;
    m_strDownloadDir = choices.downloadDir;
    m_bShareDownloads = choices.sharing;
    m_bUseRussian = choices.language;
    UpdateData(win::DataDirection::ToControls);
}

SetupChoices CtavikDlg::ReadChoices()
{
    UpdateData(win::DataDirection::FromControls);
    m_choices.nick = m_strNick;
    m_choices.ip = m_strIP;
    m_choices.downloadDir = m_strDownloadDir;
    m_choices.sharing = m_bShareDownloads;
    m_choices.language = m_bUseRussian;
    return m_choices;
}

// Each text where the window shows it: the labels' through their members,
// which the data exchange then shows, the captions on their controls.
void CtavikDlg::ShowTexts(const WindowTextValues& texts)
{
    for (size_t i = 0; i < WindowTexts().size(); ++i)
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
        case TextPlace::None:
            break;
        }
    }
    // The frame's class keeps no text that it does not show (Wine's drops
    // it), so the lines are stored past the class, where reading the
    // window's text finds them.
    const std::wstring lines =
        text::Utf8ToWide(HeaderLinesAsLabel(m_strHeaderTitle, m_strHeaderText));
    ::DefWindowProcW(m_lblHeaderFrame.m_hWnd, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(lines.c_str()));
}

// The one binding of each label a package words to the member that holds its
// text; the text table names the labels, the data exchange shows them.
std::string& CtavikDlg::LabelText(int control)
{
    struct LabelBinding
    {
        int control;
        std::string CtavikDlg::*text;
    };
    static const LabelBinding kLabels[] = {
        {IDC_NICK_LABEL, &CtavikDlg::m_strNickLabel},
        {IDC_IP_HINT, &CtavikDlg::m_strIPHint},
        {IDC_IP_LABEL, &CtavikDlg::m_strIPLabel},
        {IDC_NICK_HINT, &CtavikDlg::m_strNickHint},
        {IDC_DOWNLOAD_LABEL, &CtavikDlg::m_strDownloadLabel},
    };
    for (const LabelBinding& label : kLabels)
    {
        if (label.control == control)
            return this->*label.text;
    }
    throw std::logic_error("the form binds no member to label " + std::to_string(control));
}

// The labels' texts are read whenever a screen reader asks, so whatever
// relabels them later needs no step here.
void CtavikDlg::LabelInputs()
{
    for (const InputLabel& row : kInputLabels)
        m_inputLabels.Add(GetDlgItem(row.input), GetDlgItem(row.label),
                          row.hint ? GetDlgItem(row.hint) : nullptr);
    // The header band is painted: its frame, which holds its lines as text,
    // is called by them.
    HWND frame = GetDlgItem(IDC_HEADER_FRAME);
    m_inputLabels.Add(frame, frame, nullptr);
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
    const SetupChoices choices = ReadChoices();
    const SetupInputStatus status = CheckSetupInput(choices.nick, choices.ip);
    if (status != InputOK)
    {
        const MessageText& message = InputMessage(m_installation.start.messages, status);
        ShowError(message.text, message.caption);
        return;
    }
    // The controls were read for this commit: the run ends without the
    // default OK handling, which would read them again.
    if (Commit(choices))
        EndDialog(IDOK);
}

// The file is either saved whole or, with the document in memory, left as it
// was loaded: a failed attempt is told, and the next one starts afresh.
bool CtavikDlg::Commit(const SetupChoices& choices)
{
    const CommitResult result =
        CommitClientSettings(m_settingsDoc, CommitValues(m_installation, choices));
    if (result.status == CommitSaved)
        return true;
    const MessageText message =
        DescribeCommitFailure(result, m_installation.settingsPath, m_installation.start.messages);
    ShowError(message.text, message.caption);
    return false;
}

void CtavikDlg::OnBrowse()
{
    // What was typed in the other fields must survive the exchange back below.
    UpdateData(win::DataDirection::FromControls);
    // The picker starts in the installation folder, not at the current choice;
    // the box holds the download folder.
    CPathDialog picker(m_installation.folder, m_lblDownload.m_hWnd);
    if (picker.DoModal() != PickResult::Accepted)
        return;
    // The folder as the window has always written it: with its backslash.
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
