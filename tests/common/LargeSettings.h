// A settings file of a client that shares many folders, as the kill test and
// the benchmark use it (about 96 bytes a folder).
#pragma once

#include <cstdio>
#include <string>

inline std::string MakeLargeSettings(int folders)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Zorvan>\r\n  <Settings>\r\n"
                      "    <Nick>old</Nick>\r\n    <Description>x</Description>\r\n"
                      "    <DownloadDirectory>C:\\old\\</DownloadDirectory>\r\n"
                      "    <Server>0.0.0.0</Server>\r\n    <LanguageFile>x</LanguageFile>\r\n"
                      "  </Settings>\r\n  <Share>\r\n";
    xml.reserve(xml.size() + static_cast<size_t>(folders) * 100 + 32);
    char line[160];
    for (int i = 0; i < folders; ++i)
    {
        std::snprintf(line, sizeof line,
                      "    <Directory Virtual=\"Shared folder %05d\">D:\\Media\\Collection\\"
                      "Folder %05d, shared\\</Directory>\r\n",
                      i, i);
        xml += line;
    }
    return xml + "  </Share>\r\n</Zorvan>\r\n";
}
