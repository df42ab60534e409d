// Resource identifiers shared by the templates and the code.
#pragma once

#define IDR_MANIFEST 1
#define IDD_TAVIK_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_ABOUT 134
#define IDB_PACKAGE 1006

#define IDC_NEXT 1 // the default button, IDOK
#define IDC_NICK 1000
#define IDC_USE_RUSSIAN 1002
#define IDC_NICK_LABEL 1007
#define IDC_IP_HINT 1008
#define IDC_IP_LABEL 1009
#define IDC_NICK_HINT 1011
#define IDC_DOWNLOAD_DIR 1012
#define IDC_DOWNLOAD_LABEL 1013
#define IDC_BROWSE 1014
#define IDC_SHARE 1015
#define IDC_CREDIT 1017
#define IDC_ABOUT_PROGRAMMER 1018
#define IDC_ABOUT_BUG_REPORTS 1019
#define IDC_ABOUT_RIGHTS 1020
#define IDC_PACKAGE_PICTURE 1021
#define IDC_HEADER_FRAME 1022
#define IDC_IP 1024
