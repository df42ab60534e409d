// The files a save makes beside the file it replaces: a temporary file with
// the new text, and while the replacement runs, a backup with the old one.
// Their names carry the id of the process that made them, so that a save
// killed part-way can be told from one still running in another process.
#pragma once

#include <string>

namespace xml
{

// path.XXXXXXXX.tmp and path.XXXXXXXX.bak, XXXXXXXX this process's id in hex.
std::wstring TemporaryPathFor(const std::wstring& path);
std::wstring BackupPathFor(const std::wstring& path);

// Cleans up after saves of path that were killed part-way: when path itself
// is gone (a kill between the replacement's two renames), the old file is put
// back from its backup; then the temporary and backup files are removed.
// Files of a save that is still running, in a process started before they
// were made, are left alone. Nothing else is touched.
void RecoverFromInterruptedSaves(const std::wstring& path);

} // namespace xml
