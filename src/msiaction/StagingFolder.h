// A folder of the installing user's own in that user's temporary folder,
// where the setup window runs before the installation: made new here, never
// one found there, and removed with everything in it when its owner ends,
// whichever way the action leaves.
#pragma once

#include <string>

namespace msiaction
{

class CStagingFolder
{
public:
    CStagingFolder(); // Made() tells whether it was
    ~CStagingFolder();
    CStagingFolder(const CStagingFolder&) = delete;
    CStagingFolder& operator=(const CStagingFolder&) = delete;

    bool Made() const { return !m_path.empty(); }
    const std::wstring& Path() const { return m_path; }
    std::wstring PathOf(const wchar_t* name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path; // "" when none could be made
};

} // namespace msiaction
