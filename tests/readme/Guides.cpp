/*
 * Collects the guides for the tests, each as its source-relative path and text: README.md first,
 * then the pages in docs by name, and the installer example's page last.
 */
#include "Guides.h"

#include "../common/SourceFiles.h"
#include "text/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace
{

struct SearchCloser
{
    void operator()(HANDLE search) const { ::FindClose(search); }
};

// The .md files of one source folder, by name; a new page is read without
// anyone adding it to a list.
std::vector<std::string> MarkdownFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE first = ::FindFirstFileW((SourcePath(folder) + L"\\*.md").c_str(), &found);
    // Has to come before the wrapping below: unique_ptr skips its deleter only for null, and a
    // failed search returns INVALID_HANDLE_VALUE instead.
    if (first == INVALID_HANDLE_VALUE)
        return names;
    const std::unique_ptr<void, SearchCloser> search(first);
    do
    {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(folder + "/" + text::WideToUtf8(found.cFileName));
    } while (::FindNextFileW(search.get(), &found));
    // The order of FindNextFileW depends on the file system; sorting keeps it the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<Guide> Guides()
{
    std::vector<std::string> paths{"README.md"};
    for (const std::string& page : MarkdownFilesIn("docs"))
        paths.push_back(page);
    paths.push_back("examples/installer/README.md");
    std::vector<Guide> guides;
    for (const std::string& path : paths)
        guides.push_back({path, ReadSourceFile(path)});
    return guides;
}
