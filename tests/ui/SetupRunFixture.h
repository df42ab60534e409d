// One run of the real tavik.exe in a fresh installation folder.
#pragma once

#include "../common/SourceFiles.h"
#include "../common/TempFolder.h"
#include "Driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SetupRun : public testing::Test
{
protected:
    SetupRun();

    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;

    // Starts the program in the installation folder.
    void Launch();
    // Launch, then wait for the window; m_dlg is null on failure.
    void Start();
    // Next, then the message box that must follow, read and answered with OK;
    // the window must stay open.
    driver::MessageBoxInfo NextExpectingMessageBox();
    void NextExpectingMessage(const std::wstring& text, const std::wstring& caption);
    // Next, then the program must end by itself with exit code 0.
    void NextExpectingExit();

    CTempFolder m_install;
    std::unique_ptr<driver::CProcess> m_app;
    HWND m_dlg = nullptr;
};

// A client settings file as installers ship it.
extern const char kZorvanXml[];
