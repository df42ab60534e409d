// Whom this process runs as: what decides whether a path a user could have
// named or made may be acted on.
#pragma once

// True when this process runs as LocalSystem, whose windows would sit on a
// desktop where a folder picker hands out the system's own rights.
bool RunsAsLocalSystem();

// True when this process runs elevated under UAC (or with UAC off, with an
// administrator's full token) or as LocalSystem. Each answer is true when
// the token cannot be read: the riskier case.
bool RunsElevated();
