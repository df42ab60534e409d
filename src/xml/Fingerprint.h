// What fixing a serialization's form must leave alone, taken before and
// compared after: the check before fixed bytes reach the disk. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xml
{

// A hash of the bytes without a leading BOM, the declaration's encoding name,
// a CR right before a LF and the final line ends; and that encoding name.
struct ContentFingerprint
{
    std::uint64_t hash = 0;
    std::string encoding;
};
ContentFingerprint TakeFingerprint(std::string_view bytes);

// True when fixed bytes have the fingerprint of the serialized bytes, name the
// same encoding or UTF-8, and are valid UTF-8 wherever they say they are.
bool IsFixedFormOf(std::string_view fixed, const ContentFingerprint& serialized);

} // namespace xml
