// The program keeps all of its text as UTF-8 in std::string; the platform speaks
// UTF-16. These are the only conversions between the two, done by the
// platform's own converters. No window header here.
#pragma once

#include <string>
#include <string_view>

namespace text
{

// Malformed input never fails: a bad sequence becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

// The code points of a UTF-8 text, with U+FFFD for malformed sequences.
std::u32string Utf8ToCodePoints(std::string_view utf8);

// True when every byte sequence is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// IsValidUtf8 of bytes given in order, piece by piece, cut anywhere.
class CUtf8Validator
{
public:
    void Feed(std::string_view piece);
    bool IsValid() const; // of all the pieces given so far, as a whole

private:
    std::string m_carry; // a character cut by the end of the last piece
    bool m_bValid = true;
};

// A message the platform wrote (an error's reason, a system text) as one
// line of UTF-8: its final line breaks and blanks taken off.
std::string MessageToUtf8(std::wstring_view message);

} // namespace text
