// The command lines a guide (README.md, docs/*.md) documents, read
// mechanically: each one carries a marker comment, which the rendered page
// does not show, naming the rules that split it, the line exactly as a code
// block shows it, and the arguments the program receives, each between « and »:
//
//   <!-- argv
//   "C:\Program Files\Zorvan\tavikcli.exe" apply --share
//   «C:\Program Files\Zorvan\tavikcli.exe» «apply» «--share»
//   -->
//
// "argv" is the C runtime's split, the one tavikcli gets (CommandLineToArgvW
// splits the same way). The arguments may run over several lines.
#pragma once

#include <string>
#include <vector>

struct DocumentedCommand
{
    std::string kind;                   // the rules that split it: "argv"
    std::string commandLine;            // as the code block shows it
    std::vector<std::string> arguments; // what the program receives
    int line = 0;                       // of the marker, from 1
};

struct ShownLine
{
    std::string text;  // a Windows prompt ("> ") taken off
    std::string fence; // the code block's info string: "bat", "sh", ""
    int line = 0;
};

// Every marker of markdown, in order. A marker that cannot be read comes back
// with an empty kind, so that the test names its line.
std::vector<DocumentedCommand> DocumentedCommands(const std::string& markdown);

// Every line inside a fenced code block.
std::vector<ShownLine> CodeBlockLines(const std::string& markdown);

// The code-block lines that run tavikcli and have no marker of their own:
// lines of blocks meant for Windows (not "sh", not "text", the synopsis) that
// name tavikcli.
std::vector<ShownLine> UnmarkedCommandLines(const std::string& markdown);
