// What the window says when a commit did not save: the real cause, and a
// request to try again only where the cause can pass.
#pragma once

#include "setup/ClientSettings.h"

#include <string>

struct CommitMessage
{
    std::string text;
    std::string caption;
};

// result: a failed commit (any status but CommitSaved); settingsPath: the file.
CommitMessage DescribeCommitFailure(const CommitResult& result, const std::string& settingsPath);
