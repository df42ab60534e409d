// The refusals every unattended run over an installation shares, in the
// words and with the exit codes of apply.
#pragma once

#include "setup/GivenChoices.h"
#include "setup/Installation.h"
#include "setup/RunReport.h"
#include "setup/UserValues.h"

#include <optional>
#include <string>

// Refuses into report (exit 1) when Zorvan.xml did not load, or when a
// tavik.xml is there and was refused: the window would quietly show its
// built-in texts, and an unattended run would lose the package's intent.
// False when the installation can be used.
bool RefuseUnusableInstallation(const Installation& installation, RunReport& report);

// Refuses into report (exit 2) a download folder given as text that
// Windows cannot have. False when there is none or it can be taken.
bool RefuseUnusableFolder(const std::optional<std::string>& downloadDir, ValueRoute route,
                          RunReport& report);

// Refuses into report (exit 2) a run that takes the machine's address
// (--ip=auto) where the machine has none. False when it has one.
bool RefuseNoAddress(const Installation& installation, ValueRoute route, RunReport& report);

// The three above, as every run that may write Zorvan.xml (apply, set) makes
// them before it looks at a value: the installation, the download folder
// given, and the machine's address where the run takes it (addressTaken),
// naming the values as route gives them. False when the run can go on.
bool RefuseUnusableRun(const Installation& installation, const GivenChoices& given,
                       bool addressTaken, ValueRoute route, RunReport& report);
