// The process: prepares common controls and COM, then runs the setup form.
#pragma once

#include "win/WinApp.h"

class CtavikApp : public win::CWinApp
{
public:
    int Run() override;
};
