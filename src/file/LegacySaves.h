// What earlier versions of this program left when a save of theirs was
// killed between the two renames of its replacement: no settings file, the
// old one renamed to path.XXXXXXXX.bak and the new one complete at
// path.XXXXXXXX.tmp, XXXXXXXX the saving process's id in hex. Such names may
// be on a machine after an upgrade; this version writes none of them.
#pragma once

#include <string>

namespace file
{

// When path is missing and a .bak and a .tmp of that pattern carry the same
// id, the pair is the earlier version's interrupted save, since nothing else
// leaves both halves: the .bak goes back to path (the file as it was before
// that save began) and its .tmp is removed. Anything else of the pattern,
// which may be a user's own Zorvan.xml.20240131.bak, is left as it is, and
// so is everything while path exists.
void RecoverLegacySave(const std::wstring& path);

} // namespace file
