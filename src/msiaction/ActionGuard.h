// The firewall of every entry point the installation calls: nothing may
// leave a custom action's function but its status, so whatever is raised
// inside becomes the installation's error and a failed action.
#pragma once

#include "msiaction/MsiSession.h"

#include <comdef.h>

#include <exception>
#include <new>
#include <string>

namespace msiaction
{

// action(): the entry's work, answering its status. what: the step, for the
// message ("the settings step").
template <class Action> UINT Guarded(MSIHANDLE install, const char* what, Action action) noexcept
{
    std::string why;
    try
    {
        return action();
    }
    catch (const _com_error& e)
    {
        char status[16];
        ::wsprintfA(status, "0x%08lX", static_cast<unsigned long>(e.Error()));
        why = std::string("a system call failed with ") + status;
    }
    catch (const std::bad_alloc&)
    {
        why = "out of memory";
    }
    catch (const std::exception& e)
    {
        why = e.what();
    }
    catch (...)
    {
        why = "an unknown failure";
    }
    try
    {
        ReportError(install, std::string(what) + " stopped: " + why);
    }
    catch (...)
    {
    }
    return ERROR_INSTALL_FAILURE;
}

} // namespace msiaction
