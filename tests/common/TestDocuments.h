// Documents and file names more than one test needs.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

// A document of element root whose DTD defines a billion "lol"s in ten
// nested entities; body is what the root holds (a reference to &a9; makes
// a parser that expands it take gigabytes).
inline std::string EntityBomb(const std::string& root, const std::string& body)
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i)
    {
        text += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            text += "&a" + std::to_string(i - 1) + ";";
        text += "\">";
    }
    return text + "]>\n<" + root + ">" + body + "</" + root + ">\n";
}

// When process was created, in FILETIME units, as a save's names give it.
inline ULONGLONG ProcessStartedAt(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    ::GetProcessTimes(process, &created, &exited, &kernel, &user);
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// The name a save of Zorvan.xml by process owner, started at startedAt
// (FILETIME units), gives its temporary file.
inline std::string SaveFileName(DWORD owner, ULONGLONG startedAt)
{
    char name[80];
    std::snprintf(name, sizeof name, "Zorvan.xml.~tavik-%08lx-%016llx.tmp",
                  static_cast<unsigned long>(owner), static_cast<unsigned long long>(startedAt));
    return name;
}

// The names an earlier version's save of Zorvan.xml gave its temporary file
// (suffix ".tmp") and its backup (".bak").
inline std::string LegacySaveFileName(DWORD owner, const char* suffix)
{
    char name[64];
    std::snprintf(name, sizeof name, "Zorvan.xml.%08lx%s", static_cast<unsigned long>(owner),
                  suffix);
    return name;
}
