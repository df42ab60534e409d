// The guides' command lines, split by the rules Windows splits them by: each
// one a guide shows for tavikcli carries the arguments the guide says the
// program receives, and a program built as tavikcli is gets exactly those.
#include "Guides.h"
#include "ReadmeCommands.h"

#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace
{

std::string Joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += "\xC2\xAB" + argument + "\xC2\xBB ";
    return text;
}

// The echo's lines of one tag: the arguments as that split made them.
std::vector<std::string> Split(const std::string& out, const std::string& tag)
{
    std::vector<std::string> arguments;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, tag.size() + 1, tag + "\t") == 0)
            arguments.push_back(line.substr(tag.size() + 1));
    }
    return arguments;
}

const std::vector<Guide>& AllGuides()
{
    static const std::vector<Guide> guides = Guides();
    return guides;
}

} // namespace

// Every guide is there, and every marker is read whole and stands for a line
// a code block shows. The administrators' guide shows tavikcli's commands.
TEST(ReadmeCommandLines, EachMarkerIsReadableAndShown)
{
    size_t markers = 0;
    for (const Guide& guide : AllGuides())
    {
        ASSERT_FALSE(guide.text.empty()) << guide.path << " not found";
        const std::vector<DocumentedCommand> commands = DocumentedCommands(guide.text);
        markers += commands.size();
        const std::vector<ShownLine> shown = CodeBlockLines(guide.text);
        for (const DocumentedCommand& command : commands)
        {
            EXPECT_EQ(command.kind, "argv")
                << guide.path << ":" << command.line
                << ": a marker is '<!-- argv', the command line, its arguments in "
                   "\xC2\xAB\xC2\xBB, '-->'";
            const bool found = std::any_of(shown.begin(), shown.end(),
                                           [&](const ShownLine& line)
                                           { return line.text == command.commandLine; });
            EXPECT_TRUE(found) << guide.path << ":" << command.line << ": no code block shows "
                               << command.commandLine;
        }
    }
    EXPECT_GT(markers, 0u) << "no guide documents a tavikcli command line";
    const bool adminGuide =
        std::any_of(AllGuides().begin(), AllGuides().end(),
                    [](const Guide& guide) { return guide.path == "docs/administrators.md"; });
    EXPECT_TRUE(adminGuide) << "docs/administrators.md is not among the guides read";
}

// A line that runs tavikcli and has no marker is a line nobody checks.
TEST(ReadmeCommandLines, EachShownCommandLineHasAMarker)
{
    for (const Guide& guide : AllGuides())
    {
        for (const ShownLine& line : UnmarkedCommandLines(guide.text))
            ADD_FAILURE() << guide.path << ":" << line.line << ": no marker for " << line.text;
    }
}

// The rule that finds unmarked lines, on a small page: the synopsis and the
// Linux shell's lines are not Windows command lines.
TEST(ReadmeCommandLines, UnmarkedLinesAreFound)
{
    const std::string page = "<!-- argv\n"
                             "tavikcli check\n"
                             "\xC2\xABtavikcli\xC2\xBB \xC2\xAB"
                             "check\xC2\xBB\n"
                             "-->\n"
                             "```bat\n"
                             "tavikcli check\n"
                             "tavikcli apply --share\n"
                             "```\n"
                             "```text\ntavikcli apply [FOLDER]\n```\n"
                             "```sh\nwine build/tavikcli.exe check examples/en\n```\n"
                             "```\n> tavikcli check x\n```\n";
    const std::vector<ShownLine> unmarked = UnmarkedCommandLines(page);
    ASSERT_EQ(unmarked.size(), 2u);
    EXPECT_EQ(unmarked[0].text, "tavikcli apply --share");
    EXPECT_EQ(unmarked[0].line, 7);
    EXPECT_EQ(unmarked[1].text, "tavikcli check x");
}

// The split itself, by the C runtime tavikcli starts with and by
// CommandLineToArgvW, on each documented line as it stands. cmd's own
// expansions (%NAME%) come before the split and are left as written.
TEST(ReadmeCommandLines, EachSplitsIntoTheDocumentedArguments)
{
    const std::wstring echo = BuiltProgram(L"tests\\argv_echo.exe");
    for (const Guide& guide : AllGuides())
    {
        for (const DocumentedCommand& command : DocumentedCommands(guide.text))
        {
            if (command.kind != "argv")
                continue;
            const ConsoleRun run =
                RunConsoleLine(echo, text::Utf8ToWide(command.commandLine), SourcePath(""));
            ASSERT_EQ(run.exitCode, 0u) << "argv_echo did not run";
            const std::string where =
                guide.path + ":" + std::to_string(command.line) + ": " + command.commandLine;
            EXPECT_EQ(Joined(Split(run.out, "crt")), Joined(command.arguments))
                << where << "\n(the C runtime's split, which tavikcli gets)";
            EXPECT_EQ(Joined(Split(run.out, "shell")), Joined(command.arguments))
                << where << "\n(CommandLineToArgvW's split)";
        }
    }
}
