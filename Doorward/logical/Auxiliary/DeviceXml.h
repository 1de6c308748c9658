#pragma once

#include <tinyxml.h>

namespace Doorward {

// How deep the elements of a document from a device may nest. The device replies nest a few
// levels; the limit lies far above them and far below what would exhaust the parser's stack.
constexpr int kMaxDeviceXmlDepth = 64;

// Whether text is in a strict form of markup that the XML parser reads as this count does, with
// its elements nested at most maxDepth deep. Outside that form, and refused though the parser
// might read it: a '&' that does not start "&name;", "&#digits;" or "&#xhex;" (the parser reads a
// character reference up to the first ';'); a '<' in a quoted value; a document type, an
// instruction, a declaration but one at the start, or any other node after '<'; character data
// at the top; unquoted values; white space in a tag other than blanks, tabs and line ends; names
// above ASCII; "--" inside a comment; and a UTF-8 sequence that would take an ASCII byte along.
// A text that ends inside a construct is let through: the parser reads no further either.
bool IsXmlNestingWithin(const char* text, int maxDepth);

// Parses a document that a device sent. The parser decodes only the predefined entities and
// character references; an entity a document declares stays as its text. A document nested
// deeper than kMaxDeviceXmlDepth, or outside the form IsXmlNestingWithin reads, is refused before
// it is parsed, and doc is left empty. False when refused or not well-formed (doc then holds what
// the parser read before the error).
bool ParseDeviceXml(TiXmlDocument& doc, const char* text, TiXmlEncoding encoding);

} // namespace Doorward
