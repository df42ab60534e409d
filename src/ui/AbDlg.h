// The About box: three centred lines and OK.
#pragma once

#include "win/Dialog.h"

#include <string>

class CAbDlg : public win::CDialog
{
public:
    explicit CAbDlg(HWND parent = nullptr);

    std::string m_strProgrammer;
    std::string m_strBugReports;
    std::string m_strRights;

protected:
    void DoDataExchange(win::CDataExchange& dx) override;
};
