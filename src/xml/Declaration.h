// The XML declaration of serialized bytes: where it names the encoding, and
// keeping that name true to the bytes. Pure: no window, no file.
#pragma once

#include <functional>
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

// True once no byte that follows head can change what FindEncodingValue finds
// in it: the declaration is whole, or the bytes cannot begin one.
bool IsDeclarationSettled(std::string_view head);

// "UTF-8" or "utf8", in any letter case.
bool NamesUtf8(std::string_view name);

// The document's own text, as the DOM holds it (UTF-16); asked for only when
// the bytes alone cannot tell.
using DocumentText = std::function<std::wstring()>;

// True when bytes are the UTF-8 of text as far as its characters beyond ASCII
// go, all of them, in order: where the two could differ.
bool IsUtf8Of(std::string_view bytes, std::wstring_view text);

// Some DOMs write UTF-8 whatever encoding the declaration names; others write
// the named one, whose bytes may happen to be valid UTF-8 too. When bytes
// under a declaration naming another encoding are the UTF-8 of the document's
// text, the declaration is changed to name UTF-8; otherwise bytes stay as
// they are. True when it was changed.
bool MatchDeclarationToText(std::string& bytes, const DocumentText& documentText);

// The encoding the bytes' XML declaration names, as written; "" when none.
std::string DeclaredEncoding(std::string_view bytes);

} // namespace xml
