// The text an installer hands its deferred action (CustomActionData): named
// values in a form that carries any text unchanged. Pure.
//
// Each field is NAME=LENGTH:VALUE; with LENGTH the count of VALUE's UTF-16
// code units in decimal, so nothing in a value is special: quotes, final
// backslashes, brackets, semicolons and line breaks arrive as they left. A
// name is letters, digits and '_'. Fields follow one another with nothing
// between; a name appears at most once.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

using ActionFields = std::map<std::wstring, std::wstring>;

// fields in their order, each name once.
std::wstring EncodeActionData(const std::vector<std::pair<std::wstring, std::wstring>>& fields);

// False, with fields left empty, when data is not a run of well-formed fields
// (a length that overruns the text or has no digits, a name that repeats,
// anything after the last field).
bool DecodeActionData(const std::wstring& data, ActionFields& fields);
