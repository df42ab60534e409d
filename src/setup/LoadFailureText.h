// Why a package's file did not load, in the words both programs use.
#pragma once

#include "xml/XmlDocumentWrapper.h"

#include <string>

// error: a failed load. The cause as it was found ("it has a DTD
// (<!DOCTYPE>), which tavik refuses"), never a guess.
std::string DescribeLoadFailure(const XmlLoadError& error);

// What a Zorvan.xml that cannot be loaded means, after its cause.
inline constexpr char kSettingsRefusedConsequence[] = "tavik would refuse to start";
