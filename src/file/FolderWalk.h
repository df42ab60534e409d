// The walk of the folder-trust check from a folder up to its drive's root:
// which levels are judged, each in which role (FolderTrust.h's FolderRole),
// and the first one that fails, in words. Reads the levels only through the
// reads it is given (FolderLevels.h), so that a test can give it any chain.
#pragma once

#include "file/FolderLevels.h"
#include "file/FolderTrust.h"

#include <windows.h>

#include <string>
#include <vector>

enum class FolderWalk
{
    // InstallationFolderFault: the folder, which must exist, as the target,
    // every level above it as an ancestor.
    Installation,
    // PlannedFolderFault: the folder as the target when it exists; else the
    // deepest level above it that exists (or cannot be seen) and every
    // level above that as an ancestor.
    Planned,
    // ClaimablePathFault: the deepest folder that exists on the path; as the
    // parent when a level below it is missing, else as an ancestor, and every
    // level above it as an ancestor.
    Claimable,
};

// One level the walk judged, in the order judged.
struct JudgedLevel
{
    std::wstring path;
    FolderRole role;
};

// full: a full path on a drive without a final separator (a drive's root
// keeps its own), as GetFullPathNameW gives it; wineStandIn: as for
// FolderTrustFault. "" when every level judged passes; else "'LEVEL' " and
// why, for the first that fails, in UTF-8. judged, when given, receives the
// levels judged up to and with that one. Reads nothing but through levels.
std::string FolderWalkFault(const std::wstring& full, FolderWalk walk, const CFolderLevels& levels,
                            PSID wineStandIn, std::vector<JudgedLevel>* judged = nullptr);
