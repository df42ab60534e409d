// The digest by which the settings step knows the package's own Zorvan.xml
// from one that holds somebody's settings: the same bytes, the same digest.
#pragma once

#include <string>
#include <string_view>

namespace msiaction
{

// The SHA-256 of bytes as 64 lower-case hexadecimal digits; "" when the
// system's cryptographic provider cannot make it.
std::wstring ContentDigest(std::string_view bytes);

} // namespace msiaction
