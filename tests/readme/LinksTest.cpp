// A guide's links between the guides lead somewhere: the file is in the
// sources and, where a heading is named, the page has that heading.
#include "Guides.h"
#include "MarkdownPage.h"

#include "../common/SourceFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace
{

// path joined to the folder of from, "../" and "./" resolved; "" when it
// leaves the sources.
std::string Resolved(const std::string& from, const std::string& path)
{
    std::vector<std::string> parts;
    const size_t slash = from.rfind('/');
    std::string joined = (slash == std::string::npos ? "" : from.substr(0, slash + 1)) + path;
    size_t at = 0;
    while (at <= joined.size())
    {
        const size_t end = std::min(joined.find('/', at), joined.size());
        const std::string part = joined.substr(at, end - at);
        if (part == "..")
        {
            if (parts.empty())
                return {};
            parts.pop_back();
        }
        else if (!part.empty() && part != ".")
        {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string resolved;
    for (const std::string& part : parts)
        resolved += (resolved.empty() ? "" : "/") + part;
    return resolved;
}

bool HasAnchor(const std::string& page, const std::string& anchor)
{
    const std::vector<std::string> anchors = HeadingAnchors(page);
    return std::find(anchors.begin(), anchors.end(), anchor) != anchors.end();
}

} // namespace

TEST(GuideLinks, EachLeadsToAFileAndHeadingThatExist)
{
    for (const Guide& guide : Guides())
    {
        ASSERT_FALSE(guide.text.empty()) << guide.path << " cannot be read";
        for (const PageLink& link : LocalLinks(guide.text))
        {
            const size_t hash = link.target.find('#');
            const std::string file = link.target.substr(0, hash);
            const std::string anchor =
                hash == std::string::npos ? std::string() : link.target.substr(hash + 1);
            const std::string path = file.empty() ? guide.path : Resolved(guide.path, file);
            const std::string where =
                guide.path + ":" + std::to_string(link.line) + ": " + link.target;
            if (path.empty())
            {
                ADD_FAILURE() << where << " leads out of the sources";
                continue;
            }
            const bool isFolder = !file.empty() && file.back() == '/';
            const DWORD attributes = ::GetFileAttributesW(SourcePath(path).c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
            {
                ADD_FAILURE() << where << ": no " << path << " in the sources";
                continue;
            }
            if (!anchor.empty() && !isFolder)
            {
                EXPECT_TRUE(HasAnchor(ReadSourceFile(path), anchor))
                    << where << ": " << path << " has no heading whose anchor is #" << anchor;
            }
        }
    }
}

// The readers on a small page: code is not read for links, other sites are
// left alone, and headings make GitHub's anchors.
TEST(GuideLinks, LinksAndAnchorsAreReadAsARendererReadsThem)
{
    const std::string page = "# The MSI: properties, `/qn` and logs\n"
                             "See [a](docs/a.md#x), ![p](docs/p.png) and [w](https://e.org/).\n"
                             "`[not](here.md)`\n"
                             "```\n[nor](there.md)\n## Not a heading\n```\n"
                             "## Exit codes\n## Exit codes\n";
    const std::vector<PageLink> links = LocalLinks(page);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].target, "docs/a.md#x");
    EXPECT_EQ(links[0].line, 2);
    EXPECT_EQ(links[1].target, "docs/p.png");
    EXPECT_EQ(HeadingAnchors(page), (std::vector<std::string>{"the-msi-properties-qn-and-logs",
                                                              "exit-codes", "exit-codes-1"}));
    EXPECT_EQ(Resolved("docs/a.md", "../README.md"), "README.md");
    EXPECT_EQ(Resolved("README.md", "../x.md"), "");
}
