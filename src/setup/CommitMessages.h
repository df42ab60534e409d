// What the window says when a commit did not save: the real cause, and a
// request to try again only where the cause can pass.
#pragma once

#include "setup/ClientSettings.h"
#include "setup/MessageTexts.h"

#include <string>

// result: a failed commit (any status but CommitSaved); settingsPath: the file;
// texts: the package's wording where it has one.
MessageText DescribeCommitFailure(const CommitResult& result, const std::string& settingsPath,
                                  const MessageTexts& texts = MessageTexts());

// Said for a commit whose document could not be restored (documentLost), and
// for every later attempt, which then writes nothing.
MessageText DescribeLostDocument(const std::string& settingsPath);
