#include "ui/AbDlg.h"

#include "resource.h"

CAbDlg::CAbDlg(HWND parent) : win::CDialog(IDD_ABOUT, parent) {}

void CAbDlg::DoDataExchange(win::CDataExchange& dx)
{
    dx.Text(IDC_ABOUT_PROGRAMMER, m_strProgrammer);
    dx.Text(IDC_ABOUT_BUG_REPORTS, m_strBugReports);
    dx.Text(IDC_ABOUT_RIGHTS, m_strRights);
}
