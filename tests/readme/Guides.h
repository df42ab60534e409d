// The guides this project ships, read by the tests that hold them to the
// programs: the first page, every page under docs/, and the example
// installers' page.
#pragma once

#include <string>
#include <vector>

struct Guide
{
    std::string path; // from the top folder, with '/': "docs/administrators.md"
    std::string text; // whole; "" when it cannot be read
};

// README.md, docs/*.md (by name) and examples/installer/README.md.
std::vector<Guide> Guides();
