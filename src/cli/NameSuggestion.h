// "Did you mean": the known name a misspelt one was meant to be. Pure.
#pragma once

#include <string>
#include <vector>

namespace cli
{

std::string Lower(std::string s);

// "; did you mean 'Caption'?" for a known name of other letter case or at
// most two edits away from name; "" when none is.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& known);

} // namespace cli
