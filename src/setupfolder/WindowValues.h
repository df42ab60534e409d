// How the interactive setup, running as its user, hands the values saved in
// the setup window to its own elevated half: one command-line word,
// /WINDOW=..., the values in kUserValues' order (UserValues.h), each empty
// when not given. Any value
// passes whole, with its quotes, slashes, spaces or " /D=": every character
// the setup's own command-line parsing reads as a separator or a quote is
// written as %XX, so the elevated half takes the values as data, never as
// switches. Pure.
#pragma once

#include "setup/UserValues.h"

#include <iterator>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t kWindowValueCount = std::size(kUserValues);

// values (kWindowValueCount of them, "" for one not given) as one word.
std::wstring EncodeWindowValues(const std::vector<std::wstring>& values);

// The values of encoded; nothing when it is not what EncodeWindowValues
// writes (a field too many or too few, a % without two hexadecimal digits).
std::optional<std::vector<std::wstring>> DecodeWindowValues(const std::wstring& encoded);
