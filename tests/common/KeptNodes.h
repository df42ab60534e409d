// What a commit over a settings file may change, and what it must keep: the
// checks that hold for every file of the corpus, whichever program commits.
#pragma once

#include "TempFolder.h"

#include <map>
#include <string>

// Every file of folder with its bytes, by name.
std::map<std::string, std::string> FolderFiles(const CTempFolder& folder);

// folder's Zorvan.xml was before, and a commit wrote nick and server into it:
// every node outside the elements the commit writes is as it was, the values
// are there, and the file keeps its byte order mark and line ends.
void ExpectCommitKeptEveryOtherNode(const CTempFolder& folder, const std::string& before,
                                    const std::string& nick, const std::string& server);
