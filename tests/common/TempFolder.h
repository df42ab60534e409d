// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>

// Writes bytes as the whole of the file at path; false when that fails.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);

class CTempFolder
{
public:
    explicit CTempFolder(const std::string& tag);
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; } // UTF-8, no trailing backslash
    std::string PathOf(const std::string& name) const { return m_path + "\\" + name; }

    // Raw bytes in and out; Read answers false when the file cannot be read.
    bool Write(const std::string& name, const std::string& bytes) const;
    bool Read(const std::string& name, std::string& bytes) const;
    bool Exists(const std::string& name) const;
    int FileCount() const;

private:
    std::string m_path;
};
