// What stands in a save's way, put there for as long as the object lives and
// taken away after: one set-up for each layer's table of failed saves (the
// save, the commit, apply).
#pragma once

#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

class CObstacle
{
public:
    CObstacle() = default;
    CObstacle(const CObstacle&) = delete;
    CObstacle& operator=(const CObstacle&) = delete;
    virtual ~CObstacle() = default;
};

// The file made read-only.
class CReadOnly : public CObstacle
{
public:
    explicit CReadOnly(const std::string& file) : m_path(text::Utf8ToWide(file))
    {
        EXPECT_TRUE(::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_READONLY)) << file;
    }
    ~CReadOnly() override { ::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL); }

private:
    std::wstring m_path;
};

// The file held open by another program that shares only what share says.
class CHeldOpen : public CObstacle
{
public:
    CHeldOpen(const std::string& file, DWORD share)
        : m_held(::CreateFileW(text::Utf8ToWide(file).c_str(), GENERIC_READ, share, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        EXPECT_NE(m_held, INVALID_HANDLE_VALUE) << file;
    }
    ~CHeldOpen() override
    {
        if (m_held != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_held);
    }

private:
    HANDLE m_held;
};

// The file's folder moved away, and back.
class CFolderAway : public CObstacle
{
public:
    explicit CFolderAway(const std::string& file)
        : m_folder(text::Utf8ToWide(file.substr(0, file.rfind('\\')))), m_away(m_folder + L"-away")
    {
        EXPECT_TRUE(::MoveFileW(m_folder.c_str(), m_away.c_str())) << file;
    }
    ~CFolderAway() override { EXPECT_TRUE(::MoveFileW(m_away.c_str(), m_folder.c_str())); }

private:
    std::wstring m_folder;
    std::wstring m_away;
};

// A row of a table of obstacles: its name and how to put it before a file.
struct ObstacleCase
{
    const char* name;
    std::unique_ptr<CObstacle> (*put)(const std::string& file);
    DWORD systemError; // what the save finds; 0: not asked
    const char* cause; // as a message tells it; null: not asked
};

inline void PrintTo(const ObstacleCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class Obstacle> std::unique_ptr<CObstacle> Put(const std::string& file)
{
    return std::make_unique<Obstacle>(file);
}
template <DWORD share> std::unique_ptr<CObstacle> Hold(const std::string& file)
{
    return std::make_unique<CHeldOpen>(file, share);
}
