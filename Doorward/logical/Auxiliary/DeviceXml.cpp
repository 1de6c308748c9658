#include "logical/Auxiliary/DeviceXml.h"

#include <cstring>
#include <iterator>

namespace Doorward {

namespace {

// The parser's own table of UTF-8 sequence lengths by lead byte.
struct Utf8Lengths : TiXmlBase {
    static int Of(unsigned char lead) { return utf8ByteTable[lead]; }
};

// Whether the parser finds the ASCII bytes of text where they stand, whatever encoding it settles
// on. In UTF-8 it steps over a whole sequence at once, so a sequence that ran into an ASCII byte
// (the terminator, a '<', a quote) would take it along, hiding markup from the count or stepping
// past the terminator into bytes nobody counted. So every sequence, from wherever it is taken to
// start, holds only bytes above ASCII after its lead.
bool ReadsAlikeInEveryEncoding(const char* text)
{
    for (const char* p = text; *p; ++p) {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
        const int length = Utf8Lengths::Of(u[0]);
        for (int i = 1; i < length; ++i) {
            if (u[i] < 0x80)
                return false;
        }
    }
    return true;
}

// The reader below takes a small, strict form of the markup, in which every '<', '&', quote and
// '>' has one reading: the count's, the parser's, and any reading by the rules of XML. Whatever
// lies outside that form is refused, though the parser might read it. Each step returns where the
// reply goes on after what it read, or null for a refusal. The text may end anywhere: the parser
// reads a reply cut short as far as it goes and no further, so the end of the text lets the
// reply through wherever it falls.
const char* Stop(const char* p)
{
    return *p ? nullptr : p;
}

// White space as XML has it; the parser skips more (other control characters, byte-order
// marks), so none of those may stand inside a tag.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Names are ASCII: every byte from 127 up is a letter to the parser.
bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const char* SkipSpace(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

const char* SkipName(const char* p)
{
    while (IsNameChar(*p))
        ++p;
    return p;
}

const char* SkipWord(const char* p, const char* word)
{
    for (; *word; ++p, ++word) {
        if (*p != *word)
            return Stop(p);
    }
    return p;
}

// A reference from after its '&': a name, '#' and decimal digits, or "#x" and hexadecimal digits,
// ended by ';'. The parser reads a character reference up to the first ';' and checks only the
// digits back from it, so anything else between '&' and ';' (an end tag, a quote) would be hidden
// in it.
const char* SkipReference(const char* p)
{
    const char* first = p;
    if (*p == '#') {
        const bool hex = p[1] == 'x';
        first = p + (hex ? 2 : 1);
        p = first;
        while (hex ? IsHexDigit(*p) : IsDigit(*p))
            ++p;
    } else if (IsNameStart(*p)) {
        p = SkipName(p);
    }
    return p != first && *p == ';' ? p + 1 : Stop(p);
}

// Character data up to the next '<'.
const char* SkipText(const char* p)
{
    while (p && *p && *p != '<')
        p = *p == '&' ? SkipReference(p + 1) : p + 1;
    return p;
}

// A quoted value from after its opening quote, up to and past the closing one. It holds no '<'
// (which XML forbids there), so nothing in it can be taken for a tag however its end is found.
const char* SkipQuoted(const char* p, char quote)
{
    while (p && *p && *p != quote)
        p = *p == '<' ? nullptr : *p == '&' ? SkipReference(p + 1) : p + 1;
    return p && *p ? p + 1 : p;
}

// Character data or a comment from after its start, up to and past terminator ("]]>" or "-->").
// Every '&' in it starts a reference, as a parser that decodes them there reads them, and a
// comment holds no "--" but in its end.
const char* SkipSection(const char* p, const char* terminator)
{
    const size_t length = std::strlen(terminator);
    for (; *p; ++p) {
        if (std::strncmp(p, terminator, length) == 0)
            return p + length;
        if (terminator[0] == '-' && p[0] == '-' && p[1] == '-')
            return Stop(p + 2);
        if (*p == '&' && !SkipReference(p + 1))
            return nullptr;
    }
    return p;
}

// A start tag from its name: attributes, each after white space (name, '=', a quoted value),
// then '>' or "/>". Sets opens when the tag is whole and the element holds content.
const char* SkipStartTag(const char* p, bool& opens)
{
    p = SkipName(p);
    for (;;) {
        const char* name = SkipSpace(p);
        if (*name == '>') {
            opens = true;
            return name + 1;
        }
        if (*name == '/')
            return name[1] == '>' ? name + 2 : Stop(name + 1);
        if (name == p || !IsNameStart(*name))
            return Stop(name);
        p = SkipSpace(SkipName(name));
        if (*p != '=')
            return Stop(p);
        p = SkipSpace(p + 1);
        if (*p != '"' && *p != '\'')
            return Stop(p);
        p = SkipQuoted(p + 1, *p);
        if (!p || !*p)
            return p;
    }
}

// An end tag from its name, up to and past its '>'.
const char* SkipEndTag(const char* p)
{
    if (!IsNameStart(*p))
        return Stop(p);
    p = SkipSpace(SkipName(p));
    return *p == '>' ? p + 1 : Stop(p);
}

// The declaration from after "<?xml": version, then encoding and standalone where given, in this
// order and each after white space, with quoted values of printable ASCII but '<' and '&'; then
// "?>".
const char* SkipDeclaration(const char* p)
{
    static const char* const kNames[] = {"version", "encoding", "standalone"};
    size_t next = 0;
    for (;;) {
        const char* at = SkipSpace(p);
        if (*at == '?' && next > 0)
            return at[1] == '>' ? at + 2 : Stop(at + 1);
        size_t name = next;
        while (name < std::size(kNames) && *at != *kNames[name])
            ++name;
        if (at == p || name == std::size(kNames) || (next == 0 && name != 0))
            return Stop(at);
        p = SkipWord(at, kNames[name]);
        if (!p || !*p)
            return p;
        p = SkipSpace(p);
        if (*p != '=')
            return Stop(p);
        p = SkipSpace(p + 1);
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return Stop(p);
        for (++p; *p >= ' ' && *p <= '~' && *p != quote && *p != '<' && *p != '&';)
            ++p;
        if (*p != quote)
            return Stop(p);
        ++p;
        next = name + 1;
    }
}

} // namespace

// The reply is read as a byte-order mark and a declaration, each only first and where given, then
// elements, comments and white space; in an element, character data, references, elements,
// comments and character-data sections. No document type, no instruction, no other node.
bool IsXmlNestingWithin(const char* text, int maxDepth)
{
    if (!text)
        return true;
    if (!ReadsAlikeInEveryEncoding(text))
        return false;
    const char* p = text;
    if (std::strncmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    if (p[0] == '<' && p[1] == '?') {
        p = SkipWord(p, "<?xml");
        if (p && *p)
            p = SkipDeclaration(p);
    }
    int depth = 0;
    while (p && *p) {
        if (*p != '<') {
            if (depth > 0)
                p = SkipText(p);
            else
                p = IsSpace(*p) ? p + 1 : nullptr;
        } else if (p[1] == '!' && p[2] == '-') {
            p = SkipWord(p, "<!--");
            if (p && *p)
                p = SkipSection(p, "-->");
        } else if (p[1] == '!' && p[2] == '[' && depth > 0) {
            p = SkipWord(p, "<![CDATA[");
            if (p && *p)
                p = SkipSection(p, "]]>");
        } else if (p[1] == '/') {
            // An end tag closes the innermost element; the parser refuses one that does not
            // match it and reads no further, so the name need not be compared here.
            if (depth == 0)
                return false;
            p = SkipEndTag(p + 2);
            if (p)
                --depth;
        } else if (IsNameStart(p[1])) {
            bool opens = false;
            p = SkipStartTag(p + 1, opens);
            if (p && opens && ++depth > maxDepth)
                return false;
        } else {
            // Any other node (a document type, an instruction, a '<' before anything but a
            // letter or '_'), or character data at the top.
            p = Stop(p + (p[1] == '!' ? 2 : 1));
        }
    }
    return p != nullptr;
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
