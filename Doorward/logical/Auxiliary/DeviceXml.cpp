#include "logical/Auxiliary/DeviceXml.h"

#include <cctype>
#include <cstring>

namespace Doorward {

namespace {

// The position after the first terminator at or after p, or the end of the text.
const char* After(const char* p, const char* terminator)
{
    const char* at = std::strstr(p, terminator);
    return at ? at + std::strlen(terminator) : p + std::strlen(p);
}

// The parser's own table of UTF-8 sequence lengths by lead byte.
struct Utf8Lengths : TiXmlBase {
    static int Of(unsigned char lead) { return utf8ByteTable[lead]; }
};

// Whether the parser reads the markup of text alike whatever encoding it settles on. In UTF-8
// it steps over a whole sequence at once in text and quoted values, so a sequence that ran into
// an ASCII byte (the terminator, a '<', a quote) would take it along, hiding markup from the count
// or past the terminator into bytes nobody counted; and it skips a byte-order mark as white space,
// which elsewhere is part of a name or value. So every sequence holds only bytes above ASCII after
// its lead, and a byte-order mark may stand only first.
bool ReadsAlikeInEveryEncoding(const char* text)
{
    for (const char* p = text; *p; ++p) {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
        if (p != text && u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && u[2] >= 0xBE)))
            return false;
        const int length = Utf8Lengths::Of(u[0]);
        for (int i = 1; i < length; ++i) {
            if (u[i] < 0x80)
                return false;
        }
    }
    return true;
}

// The parser's character classes: every byte from 127 up counts as a letter.
bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}

bool IsNameStart(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalpha(u) || c == '_';
}

bool IsNameChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
}

// White space as the parser skips it between the parts of a tag (no byte-order mark stands
// there: those are refused first).
const char* SkipSpace(const char* p)
{
    while (*p && IsSpace(*p))
        ++p;
    return p;
}

const char* SkipName(const char* p)
{
    while (*p && IsNameChar(*p))
        ++p;
    return p;
}

bool StartsWithNoCase(const char* p, const char* word)
{
    for (; *word; ++p, ++word) {
        if (!*p || std::tolower(static_cast<unsigned char>(*p)) != *word)
            return false;
    }
    return true;
}

// One attribute (name, '=', value) as the parser reads it, from its name. Null where the parser
// gives up on the document (no '=', a quote inside an unquoted value, a value cut by the end).
const char* SkipAttribute(const char* p)
{
    if (!IsNameStart(*p))
        return nullptr;
    p = SkipSpace(SkipName(p));
    if (*p != '=')
        return nullptr;
    p = SkipSpace(p + 1);
    if (*p == '"' || *p == '\'') {
        const char* close = std::strchr(p + 1, *p);
        return close && close[1] ? close + 1 : nullptr;
    }
    while (*p && !IsSpace(*p) && *p != '/' && *p != '>') {
        if (*p == '"' || *p == '\'')
            return nullptr;
        ++p;
    }
    return *p ? p : nullptr;
}

// A start tag from its name. Sets opens when the element holds content (not "<a/>"). Null where
// the parser gives up on the document.
const char* SkipStartTag(const char* p, bool& opens)
{
    p = SkipName(p);
    for (;;) {
        p = SkipSpace(p);
        if (!*p)
            return nullptr;
        if (*p == '/') {
            opens = false;
            return p[1] == '>' ? p + 2 : nullptr;
        }
        if (*p == '>') {
            opens = true;
            return p + 1;
        }
        p = SkipAttribute(p);
        if (!p)
            return nullptr;
    }
}

// An XML declaration after "<?xml": the parser reads its version, encoding and standalone as
// attributes (a quoted '>' does not end it) and steps over anything else up to white space.
// Null where the parser gives up on the document.
const char* SkipDeclaration(const char* p)
{
    while (*p) {
        if (*p == '>')
            return p + 1;
        p = SkipSpace(p);
        if (StartsWithNoCase(p, "version") || StartsWithNoCase(p, "encoding") || StartsWithNoCase(p, "standalone")) {
            p = SkipAttribute(p);
            if (!p)
                return nullptr;
        } else {
            while (*p && *p != '>' && !IsSpace(*p))
                ++p;
        }
    }
    return nullptr;
}

} // namespace

// The markup is read as the parser tells it apart: a '<' before a letter or '_' starts an
// element, "<?xml" a declaration, "<!--" a comment, "<![CDATA[" character data, "</" an end tag,
// and anything else after '<' is a node of its own that ends at the first '>'. Where the parser
// gives up on the document, nothing after it is read, so the count may stop there too.
bool IsXmlNestingWithin(const char* text, int maxDepth)
{
    if (!text)
        return true;
    if (!ReadsAlikeInEveryEncoding(text))
        return false;
    int depth = 0;
    const char* p = text;
    while (p && *p) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (StartsWithNoCase(p, "<?xml")) {
            p = SkipDeclaration(p + 5);
        } else if (std::strncmp(p, "<!--", 4) == 0) {
            p = After(p + 4, "-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            p = After(p + 9, "]]>");
        } else if (p[1] == '/') {
            // At the top of the document the parser keeps a stray end tag as a node of its own
            // and reads on: it closes nothing there, so it must not make room for deeper
            // elements after it. Inside an element, one that is not the element's own end tag
            // ends the document.
            if (depth > 0)
                --depth;
            p = After(p + 2, ">");
        } else if (IsNameStart(p[1])) {
            bool opens = false;
            p = SkipStartTag(p + 1, opens);
            if (p && opens && ++depth > maxDepth)
                return false;
        } else {
            p = After(p + 1, ">");
        }
    }
    return true;
}

bool ParseDeviceXml(TiXmlDocument& doc, const char* text, TiXmlEncoding encoding)
{
    doc.Clear();
    if (!text || !IsXmlNestingWithin(text, kMaxDeviceXmlDepth))
        return false;
    doc.Parse(text, nullptr, encoding);
    return !doc.Error();
}

} // namespace Doorward
