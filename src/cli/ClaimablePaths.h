// The paths a package presets for every user of the machine: the download
// folder and the language file. One user who can make such a folder first,
// or replace one on the way to it, points every user's downloads, sharing or
// language where that user wants.
#pragma once

#include "cli/Findings.h"

namespace cli
{

// A warning at e when its text, a path element's, lies under a level that
// others than administrators may add to or delete in; nothing for an empty
// text or one that is no drive path (the other checks speak of those).
void WarnIfClaimable(const xml::OutlineElement* e, const CFindings& findings);

} // namespace cli
