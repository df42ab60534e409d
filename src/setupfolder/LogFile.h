// The log a setup with administrators' rights is told to write (/LOG=): it
// opens it by name, so its folder must be one no user can change, or a link
// placed there would send the log over any file of the machine.
#pragma once

#include <string>

namespace setupfolder
{

// log: the log's path as given. "" when the setup may open it: the process
// is not elevated; or the log's folder passes the installation folder's
// check (FolderTrust.h) and the log, where it is there already, is a plain
// file with one name; or the folder is not there (opening the log then
// fails, and the setup says so). Else why not, one line in UTF-8. Reads,
// never writes.
std::string LogFileFault(const std::wstring& log);

} // namespace setupfolder
