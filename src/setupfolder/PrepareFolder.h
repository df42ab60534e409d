// The installation folder of a setup that runs with administrators' rights:
// made with its rights in one step, or an earlier installation taken only
// when nobody else can change it. Never changes the rights of what was there.
#pragma once

#include <string>

class CFolderLevels;

namespace setupfolder
{

enum class FolderOutcome
{
    Created = 0,  // made by this call, with the rights below
    Accepted = 1, // an earlier installation that only administrators can change
    Refused = 2,  // not to be used; nothing made, changed or left behind
    Failed = 4,   // could not be made (the system's cause)
};

struct FolderResult
{
    FolderOutcome outcome;
    std::string message; // one line in UTF-8: what was done, or why not
};

// The rights a new installation folder is made with, as Program Files has
// them: owned by the administrators, SYSTEM and administrators full control,
// users read and run, nothing inherited from the folder above.
extern const wchar_t kInstallFolderSddl[];

// Makes folder (FolderForm.h's form, on a fixed drive) and every missing
// folder above it, each created with kInstallFolderSddl, then checks the
// whole chain (FolderTrust.h); a chain that fails the check is taken back.
// An existing folder is taken only when earlierInstallation (the caller's
// own record says this program is installed there) and the chain passes
// the check; else it is refused untouched.
FolderResult PrepareInstallFolder(const std::wstring& folder, bool earlierInstallation);

// The same with the chain's check reading each level through levels
// (file/FolderLevels.h); the folders are made and taken back on the disk.
FolderResult PrepareInstallFolder(const std::wstring& folder, bool earlierInstallation,
                                  const CFolderLevels& levels);

// What PrepareInstallFolder would answer for folder, judged without making
// or changing anything (for a missing folder, the levels above it that
// exist, as FolderTrust.h's PlannedFolderFault judges them): Refused with
// why, Accepted, or Created for a folder that would be made. For the
// setup's interface, which runs as its user, to refuse a folder before it
// asks for elevation; PrepareInstallFolder judges again when it acts.
FolderResult PlanInstallFolder(const std::wstring& folder, bool earlierInstallation);

} // namespace setupfolder
