// Why a package's file did not load, as the console companion says it.
#pragma once

#include "xml/XmlDocumentWrapper.h"

#include <string>

namespace cli
{

// error: a failed load. The cause as it was found ("it has a DTD
// (<!DOCTYPE>), which tavik refuses"), never a guess.
std::string DescribeLoadFailure(const XmlLoadError& error);

} // namespace cli
