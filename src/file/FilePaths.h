// Paths of the files a replacement makes and looks for beside a file.
#pragma once

#include <string>

namespace file
{

// path cut after its last separator: the folder with its separator ("" for
// a bare name), and the file's name.
void SplitFolder(const std::wstring& path, std::wstring& folder, std::wstring& fileName);

// path made full as the system does (GetFullPathNameW: the working
// directory's drive and folder before a relative one, "." and ".."
// resolved, '/' made '\\'), at any length; "" when the system cannot.
std::wstring FullPathOf(const std::wstring& path);

// A full path (as GetFullPathNameW gives it) in the form the system takes at
// any length: "C:\a" as "\\?\C:\a", "\\server\share\a" as
// "\\?\UNC\server\share\a". A path already in that form, or a device's, is
// given back as it is, and so is any other (relative) path. Pure.
std::wstring ExtendedLengthForm(const std::wstring& fullPath);

// path made full (the system resolves "..", "." and doubled separators,
// which the extended form would take literally) and put in that form: the
// temporary file's name adds to the settings file's, and a settings file
// whose own path is near the classic limit must still be saved.
std::wstring LongPathFor(const std::wstring& path);

} // namespace file
