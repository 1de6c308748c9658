#pragma once

#include <tinyxml.h>

namespace Doorward {

// How deep the elements of a document from a device may nest. The device replies nest a few
// levels; the limit lies far above them and far below what would exhaust the parser's stack.
constexpr int kMaxDeviceXmlDepth = 64;

// Whether the elements of text nest at most maxDepth deep, counted as the XML parser will see
// them (comments, character data, declarations and quoted attribute values hold no elements).
// False also when a UTF-8 sequence would run into or over the terminator: the parser would step
// over it and read bytes that were never counted.
bool IsXmlNestingWithin(const char* text, int maxDepth);

// Parses a document that a device sent. The parser decodes only the predefined entities and
// character references; an entity a document declares stays as its text. A document nested
// deeper than kMaxDeviceXmlDepth is refused before it is parsed, and doc is left empty. False
// when refused or not well-formed (doc then holds what the parser read before the error).
bool ParseDeviceXml(TiXmlDocument& doc, const char* text, TiXmlEncoding encoding);

} // namespace Doorward
