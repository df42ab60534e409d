// COM for the calling thread, for the XML DOM, in code that runs on a thread
// it does not own (an installer's action, an installer's plug-in call); left
// as found at the end.
#pragma once

#include <objbase.h>

class CComScope
{
public:
    CComScope() : m_initialised(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~CComScope()
    {
        if (m_initialised)
            ::CoUninitialize();
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

private:
    bool m_initialised;
};
