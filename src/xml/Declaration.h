// The XML declaration of a serialized document, kept true to its bytes.
#pragma once

#include <string>

namespace xml
{

// Some DOMs write UTF-8 whatever encoding the declaration names. When bytes
// hold non-ASCII UTF-8 under a declaration naming another encoding, the
// declaration is changed to name UTF-8; otherwise bytes come back unchanged.
std::string MatchDeclarationToBytes(std::string bytes);

} // namespace xml
