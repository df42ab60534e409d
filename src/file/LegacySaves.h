// What earlier versions of this program left when a save of theirs was
// killed between the two renames of its replacement: no settings file, the
// old one renamed to path.XXXXXXXX.bak and the new one complete at
// path.XXXXXXXX.tmp, XXXXXXXX the saving process's id in hex. Such names may
// be on a machine after an upgrade; this version writes none of them.
#pragma once

#include <string>

namespace file
{

class CSaveFolder;

// When fileName is missing and a .bak and a .tmp of that pattern carry the
// same id, the pair is the earlier version's interrupted save, since nothing
// else leaves both halves: the .bak goes back to fileName (the file as it was
// before that save began) and its .tmp is removed. Anything else of the pattern,
// which may be a user's own Zorvan.xml.20240131.bak, is left as it is, and
// so is everything while the file exists. Worked through the folder's handle
// (SaveFolder.h): the .bak is moved and the .tmp removed through their own
// handles, each only when it is a plain file with one name; fileName is the
// bare name of the settings file in folder.
void RecoverLegacySave(const CSaveFolder& folder, const std::wstring& fileName);

} // namespace file
