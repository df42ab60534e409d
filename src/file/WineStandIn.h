// The one account Wine names for every file, recognised only under Wine.
//
// Wine has a single user: it reports each file as owned by the account of
// the process that asks and makes each access list from the file's Unix mode
// bits, naming that account. The folder-trust check, which trusts only
// SYSTEM, Administrators and TrustedInstaller, would refuse every folder
// there. Under Wine, and only there, that account stands in for the owner
// Windows would show.
#pragma once

#include <windows.h>

#include <vector>

// The account of this process (its token's user SID) when this process runs
// under Wine; empty on Windows. Wine is recognised by its ntdll.dll, which
// exports wine_get_version. On Windows the loader maps ntdll.dll from System32
// into every process before any code of the program runs, and it has no such
// export; nothing a user sets (a variable, a registry value, a file) decides
// the answer, so this can never open the check on Windows.
std::vector<BYTE> WineStandInOwner();
