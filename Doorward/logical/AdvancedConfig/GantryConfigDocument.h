#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace Doorward {

// Starts a TinyXML gateway document with a real declaration (version "1.0", encoding
// "UTF-8"), head (version "1.0", charset "utf-8"), params@configCmd and data; returns data.
TiXmlElement* InitConfigCmdTinyXmlDoc(TiXmlDocument& doc, const char* configCmd);
// The document as TinyXML's printer writes it (indent four spaces, line break "\n").
std::string PrintTinyXmlDoc(const TiXmlDocument& doc);
TiXmlElement* AddTinyXmlChild(TiXmlElement* parent, const char* name);

// Sends a configuration document to one device through the gateway; true when it was
// accepted. A GUID the 256-byte target cannot hold with its NUL is refused unsent.
bool SendGantryConfig(const std::string& deviceGuid, const std::string& text);

} // namespace Doorward
