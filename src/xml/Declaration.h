// The XML declaration of serialized bytes: where it names the encoding, and
// keeping that name true to the bytes. Pure: no window, no file.
#pragma once

#include <string>
#include <string_view>

namespace xml
{

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// UTF-16 is told by its byte order mark, and its line ends are two bytes wide.
bool StartsAsUtf16(std::string_view bytes);

// Where the declaration's encoding value stands: [first, last) in bytes.
struct EncodingValue
{
    size_t first = std::string::npos;
    size_t last = std::string::npos;
    bool Found() const { return first != std::string::npos; }
};

// Not Found() when the bytes have no declaration naming an encoding.
EncodingValue FindEncodingValue(std::string_view bytes);

// "UTF-8" or "utf8", in any letter case.
bool NamesUtf8(std::string_view name);

// Some DOMs write UTF-8 whatever encoding the declaration names. When bytes
// hold non-ASCII UTF-8 under a declaration naming another encoding, the
// declaration is changed to name UTF-8; otherwise bytes stay as they are.
void MatchDeclarationToBytes(std::string& bytes);

// The encoding the bytes' XML declaration names, as written; "" when none.
std::string DeclaredEncoding(std::string_view bytes);

} // namespace xml
