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

// The name a save of Zorvan.xml by process owner gives its temporary file
// (suffix ".tmp") or its backup (".bak").
inline std::string SaveFileName(DWORD owner, const char* suffix)
{
    char name[64];
    std::snprintf(name, sizeof name, "Zorvan.xml.%08lx%s", static_cast<unsigned long>(owner),
                  suffix);
    return name;
}
