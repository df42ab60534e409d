// Whether a folder is an administrator's: what an installer's elevated step
// asks before it writes into a folder, reads from it or runs anything in it.
// A folder passes when only SYSTEM, the Administrators group and
// TrustedInstaller can change it, and nobody else can swap it for another
// through a folder above it; anything else could have been made, or can be
// changed, by a standard user.
#pragma once

#include <windows.h>

#include <string>

class CFolderLevels;

enum class FolderRole
{
    // The folder itself: every allowed entry that applies to it, or that
    // passes to the files and folders made in it later, counts.
    Target,
    // A folder above it: only what lets someone replace or re-permission an
    // existing child counts (delete a child, delete or rename this folder,
    // change its rights or owner). Making a new folder beside ours, which
    // a drive's root allows everyone, does not.
    Ancestor,
    // The deepest folder that exists above one that does not yet: what an
    // ancestor counts, and making a new child in it, since whoever makes
    // the missing folder first owns it; and the same in what it passes on
    // (inherit-only entries), which the missing levels take when made.
    Parent,
};

// sd: the folder's security descriptor with owner and DACL; attributes: its
// file attributes; wineStandIn: under Wine, the account Wine names as every
// file's owner (WineStandInOwner(), WineStandIn.h), else null. "" when the
// folder passes for its role; else why not, in words naming the owner or the
// entry (in the descriptor language, SDDL). No other account counts as an
// administrator, not even the one of an elevated process that asks: under
// UAC the same account's unelevated processes could change such a folder
// before the elevated step uses it. Pure: reads nothing but its arguments.
std::string FolderTrustFault(PSECURITY_DESCRIPTOR sd, DWORD attributes, FolderRole role,
                             PSID wineStandIn = nullptr);

// folder: a full path on a fixed drive of this machine (D:\...), which must
// exist. A network, removable or CD/DVD drive, or one whose kind is not
// known, is refused: its rights are not this machine's to keep. "" when it
// passes as the target and every folder above it, up to the drive's root,
// passes as an ancestor; else "'PATH' " and why, for the first level that
// fails (or for the folder, when it is its drive that fails), in UTF-8. Each
// level is read through one handle that does not follow a reparse point, so
// what is judged is the level itself. Under Wine its one account stands in
// for the owner (WineStandIn.h).
std::string InstallationFolderFault(const std::wstring& folder);

// The same with each level read through levels (FolderLevels.h), which a
// test gives to judge a chain of its own.
std::string InstallationFolderFault(const std::wstring& folder, const CFolderLevels& levels);

// folder: as for InstallationFolderFault, but it need not exist yet. "" when
// it exists and passes as InstallationFolderFault judges it, or when it does
// not and every level above it that exists passes as an ancestor: nobody
// but administrators can then replace the way to it. Whether someone else
// made the folder before the installer does is for a check once it is made.
std::string PlannedFolderFault(const std::wstring& folder);

// The drive part of InstallationFolderFault alone, for a folder that need
// not exist yet: "" on a fixed drive; else "'FOLDER' is on ..." and why.
std::string InstallationDriveFault(const std::wstring& folder);

// path: a folder or file that the client will use, as a package presets it
// (a full path on a drive; it need not exist). "" when nobody but
// SYSTEM, Administrators and TrustedInstaller can make it, or replace it or
// a folder on the way to it: every level that exists is judged as an
// ancestor, the deepest one above a missing level as its parent. Else
// "'LEVEL' " and why, for the first level that fails. Reads each level as
// InstallationFolderFault does; changes nothing.
std::string ClaimablePathFault(const std::wstring& path);
