// What an unattended run has to say, kept for whoever shows it: the console
// program prints it, an installer's action writes it into the installation
// log. The run itself prints nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ReportLine
{
    enum Kind
    {
        Info,  // standard output; the log's information
        Error, // standard error; the log's and the installer's error
    };
    Kind kind;
    std::string text; // UTF-8, one message, no final line feed
};

struct RunReport
{
    int exitCode = 0;
    std::vector<ReportLine> lines;

    void Say(std::string text) { lines.push_back({ReportLine::Info, std::move(text)}); }
    // Ends the run with code; answers the report, so that a refusal is one
    // return statement.
    RunReport& Refuse(int code, std::string text)
    {
        lines.push_back({ReportLine::Error, std::move(text)});
        exitCode = code;
        return *this;
    }
};
