// The project's own files as a program under test sees them: under Wine the
// host's paths are on drive Z:.
#pragma once

#include <string>

// A path of the machine that builds the tests, in the form Windows takes.
std::wstring HostPath(const std::string& path);

// A file or folder of the sources, by its path from the top folder.
std::wstring SourcePath(const std::string& relative);

// A file of the sources, whole; "" when it is missing.
std::string ReadSourceFile(const std::string& relative);
