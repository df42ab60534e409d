// A loaded document's elements as an outline, without positions: for when no
// SAX parser that refuses a DTD is there to read the file (xml/Outline.h).
#pragma once

#include "xml/Outline.h"
#include "xml/XmlDocumentWrapper.h"

#include <vector>

namespace xml
{

// Appends doc's elements in document order. Raises what the DOM raises.
void ReadOutline(CXmlDocumentWrapper& doc, std::vector<OutlineElement>& elements);

} // namespace xml
