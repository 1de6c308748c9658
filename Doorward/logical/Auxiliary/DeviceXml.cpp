#include "logical/Auxiliary/DeviceXml.h"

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

// Whether every UTF-8 sequence of text ends before its terminator. The parser steps over a whole
// sequence at once, so a lead byte right before the terminator (or as the last byte) would take
// it over the terminator and on into bytes nobody counted.
bool SequencesEndBeforeTerminator(const char* text)
{
    for (const char* p = text; *p; ++p) {
        const int length = Utf8Lengths::Of(static_cast<unsigned char>(*p));
        for (int i = 1; i < length; ++i) {
            if (!p[i])
                return false;
        }
    }
    return true;
}

} // namespace

bool IsXmlNestingWithin(const char* text, int maxDepth)
{
    if (!text)
        return true;
    if (!SequencesEndBeforeTerminator(text))
        return false;
    int depth = 0;
    const char* p = text;
    while (*p) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (std::strncmp(p, "<!--", 4) == 0) {
            p = After(p + 4, "-->");
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0) {
            p = After(p + 9, "]]>");
        } else if (p[1] == '!' || p[1] == '?') {
            // Declarations, document types and processing instructions end at the first '>',
            // as the parser reads them; anything after it is counted.
            p = After(p + 2, ">");
        } else if (p[1] == '/') {
            // At the top of the document the parser keeps a stray end tag as a node of its own
            // and reads on: it closes nothing there, so it must not make room for deeper
            // elements after it.
            if (depth > 0)
                --depth;
            p = After(p + 2, ">");
        } else {
            // A start tag: a quoted attribute value may hold '>' and "/>", so it is stepped over
            // where the parser takes one (after '=').
            ++p;
            char last = 0;
            while (*p && *p != '>') {
                if (*p == '=') {
                    ++p;
                    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
                        ++p;
                    if (*p == '"' || *p == '\'') {
                        const char quote = *p++;
                        while (*p && *p != quote)
                            ++p;
                        if (*p)
                            ++p;
                        last = quote;
                    }
                    continue;
                }
                last = *p++;
            }
            if (*p)
                ++p;
            if (last != '/' && ++depth > maxDepth)
                return false;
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
