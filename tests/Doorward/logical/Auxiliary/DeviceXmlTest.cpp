#include "logical/ACSEvent/SyncEventReply.h"
#include "logical/Auxiliary/DeviceXml.h"
#include "logical/NetWork/AccessDefinations.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace Doorward;

// depth elements, each opened by open and closed by close, around inner.
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

std::string Fixture(const char* relative)
{
    QFile file(QStringLiteral(DOORWARD_TEST_DATA_DIR "/gantry/") + QString::fromLatin1(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    return file.readAll().toStdString();
}

// The nesting is counted as the parser sees it: just inside the limit is read, just outside is
// not, whatever comments, quoted values or empty elements stand around it.
TEST(DeviceXml, NestingIsBoundedAsTheParserSeesIt)
{
    const int limit = kMaxDeviceXmlDepth;
    struct Row {
        const char* name;
        std::string text;
        bool within;
    };
    const Row rows[] = {
        {"at the limit", Nested(limit, "<a>", "</a>"), true},
        {"one level more", Nested(limit + 1, "<a>", "</a>"), false},
        {"attributes", Nested(limit, "<a x='1' y=\"2\">", "</a>"), true},
        {"empty elements do not nest", Nested(limit, "<a>", "</a>", Nested(500, "<e/>", "")), true},
        {"empty with blanks", Nested(limit, "<a>", "</a>", Nested(500, "<e x=\"1\" />", "")), true},
        {"a quoted \"/>\" opens the element", Nested(limit + 1, "<a b=\"c/>\">", "</a>"), false},
        {"a quoted \">\" does not end the tag", Nested(limit + 1, "<a b = '>'>", "</a>"), false},
        {"elements in a comment are none", Nested(limit, "<a>", "</a>", "<!--" + Nested(500, "<b>", "") + "-->"), true},
        {"elements in character data are none",
         Nested(limit, "<a>", "</a>", "<![CDATA[" + Nested(500, "<b>", "") + "]]>"), true},
        {"a declaration", "<?xml version=\"1.0\" encoding=\"UTF - 8\"?>" + Nested(limit, "<a>", "</a>"), true},
        {"a declaration with all it may hold",
         "<?xml version='1.0' encoding = \"UTF-8\" standalone=\"yes\" ?>\n" + Nested(limit, "<a>", "</a>"), true},
        {"siblings do not add up", Nested(limit, "<a>", "</a>") + Nested(limit, "<a>", "</a>"), true},
        {"deep and hostile", Nested(200000, "<a>", ""), false},
        {"stray end tags at the top, then one level more",
         Nested(limit + 1, "</x>", "") + Nested(limit + 1, "<a>", "</a>"), false},
        // The parser keeps a stray end tag as a node of its own and reads on; the count refuses it.
        {"stray end tags at the top, then the limit", Nested(limit + 1, "</x>", "") + Nested(limit, "<a>", "</a>"),
         false},
        {"whole UTF-8 sequences", Nested(limit, "<a>", "</a>", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x94\x91"), true},
        // The parser steps over a whole sequence at once: here over the terminator, into the
        // deep elements behind it.
        {"a lead byte right before the terminator, then deep",
         std::string("<?xml version=\"1.0\"?><table>x\xE9") + '\0' + Nested(100000, "<a>", ""), false},
        {"a lead byte one before the terminator", std::string("<table>x\xF0\x9F") + '\0' + Nested(100000, "<a>", ""),
         false},
        {"a lead byte as the last byte", "<table><a>x\xC3", false},
        // The parser takes a '<' before anything but a letter for a node that ends at the first
        // '>'; the count refuses it.
        {"a node of its own with an unclosed quote, then one level more",
         "<table><\"q\" b=\"" + Nested(limit + 1, "<a>", ""), false},
        {"a node of its own, then the limit", "<\"q\" b=\">" + Nested(limit, "<a>", "</a>"), false},
        // A UTF-8 sequence would take the '<' of each end tag along, so the parser nests them.
        {"a sequence that takes a '<' along", Nested(limit + 1, "<a>x\xE9</a>", ""), false},
        // The parser skips a byte-order mark as white space in UTF-8 only.
        {"a byte-order mark inside the reply", "<t a=\xEF\xBB\xBF\"1\"/>", false},
        {"a byte-order mark first", "\xEF\xBB\xBF<t a=\"1\"/>", true},
        {"a byte-order mark in text", Nested(limit, "<a>", "</a>", "t\xEF\xBB\xBF"), true},
        {"a quoted '>' in the declaration", "<?xml version=\"1>\" encoding=\"UTF-8\"?>" + Nested(limit, "<a>", "</a>"),
         true},
        {"white space around '=' before a quoted '>'", Nested(limit + 1, "<a b\t=\v'>'>", "</a>"), false},
        {"white space in tags", Nested(limit, "<a\n b\t=\r\n\"1\"\n>", "</a\n>"), true},
        {"'>' in text and in quoted values", Nested(limit, "<a b=\">\" c='>'>a > b", "</a>"), true},
        {"references that end at their ';'",
         Nested(limit, "<a b=\"&#x41;&#66;&amp;&lt;&gt;&quot;&apos;&e;\" c='&#x4a;'>&#x4A;&#0066;&e.f-1;&amp;", "</a>"),
         true},
        // The parser reads a reference up to the first ';' and checks only the digits back from
        // it, so the end tags (and in a value the closing quote) inside are text to it.
        {"a hexadecimal reference over an end tag", Nested(limit + 1, "<a>&#x</a>x;", "</a>"), false},
        {"a decimal reference over an end tag", Nested(limit + 1, "<a>&#</a>#;", "</a>"), false},
        {"a reference in a value over its quote and an end tag", Nested(limit + 1, "<a b=\"&#x\"></a>x;\">", "</a>"),
         false},
        {"a reference over an end tag, deep",
         "<?xml version=\"1.0\"?><table>" + Nested(100000, "<a>&#x</a>x;", "</a>") + "</table>", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.within, IsXmlNestingWithin(row.text.c_str(), limit));
        TiXmlDocument doc;
        EXPECT_EQ(row.within, ParseDeviceXml(doc, row.text.c_str(), TIXML_ENCODING_UTF8) && doc.RootElement());
        if (!row.within) {
            EXPECT_EQ(nullptr, doc.FirstChild()) << "nothing of a refused document is parsed";
        }
    }
}

// What the count does not read exactly as the parser does, it refuses, whether or not the parser
// would make a document of it (nested far inside the limit here).
TEST(DeviceXml, MarkupReadOtherwiseByTheParserIsRefused)
{
    struct Row {
        const char* name;
        const char* text;
    };
    const Row rows[] = {
        {"a bare '&'", "<a>a & b</a>"},
        {"a reference cut by a blank", "<a>&#x41 b;</a>"},
        {"a reference without digits", "<a>&#;&#x;</a>"},
        {"an upper-case hexadecimal mark", "<a>&#X41;</a>"},
        {"a letter in a decimal reference", "<a>&#4a;</a>"},
        {"a name reference with a blank", "<a>&a b;</a>"},
        {"a bare '&' in a value", "<a b=\"&\"/>"},
        {"a '&' in a comment", "<a><!-- & --></a>"},
        {"a '&' in character data", "<a><![CDATA[&]]></a>"},
        {"a '<' in a value", "<a b=\"<\"/>"},
        {"an unquoted value", "<a b=1/>"},
        {"attributes without a blank between", "<a b=\"1\"c=\"2\"/>"},
        {"a vertical tab in a tag", "<a\vb=\"1\"/>"},
        {"a name above ASCII", "<\xC3\xA9/>"},
        {"'--' in a comment", "<a><!-- a -- b --></a>"},
        {"a document type", "<!DOCTYPE a><a/>"},
        {"a processing instruction", "<?p x?><a/>"},
        {"a declaration after white space", " <?xml version=\"1.0\"?><a/>"},
        {"a declaration after an element", "<a/><?xml version=\"1.0\"?>"},
        {"a declaration inside an element", "<a><?xml version=\"1.0\"?></a>"},
        {"a declaration in upper case", "<?XML version=\"1.0\"?><a/>"},
        {"a declaration without a version", "<?xml encoding=\"UTF-8\"?><a/>"},
        {"a '&' in the declaration", "<?xml version=\"&#49;.0\"?><a/>"},
        {"text before the first element", "x<a/>"},
        {"text after the last element", "<a/>x"},
        {"an end tag at the top", "</a><a/>"},
        {"a '<' before a digit", "<a><1></a>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(IsXmlNestingWithin(row.text, kMaxDeviceXmlDepth));
        TiXmlDocument doc;
        EXPECT_FALSE(ParseDeviceXml(doc, row.text, TIXML_ENCODING_UTF8));
        EXPECT_EQ(nullptr, doc.FirstChild());
    }
}

// A reply cut short anywhere is let through as far as it goes (the parser reads what came
// before the cut); the whole replies the devices send are let through.
TEST(DeviceXml, RepliesCutAnywhereAreLetThrough)
{
    for (const char* file : {"replies/result-errors.xml", "replies/blacklist-result.xml", "event-replies/event.xml"}) {
        const std::string reply = Fixture(file);
        for (size_t cut = 0; cut <= reply.size(); ++cut)
            EXPECT_TRUE(IsXmlNestingWithin(reply.substr(0, cut).c_str(), kMaxDeviceXmlDepth))
                << file << " cut at " << cut;
    }
    for (const char* cut : {"<a b=\"x&#x4", "<a b=\"x&#", "<a>&", "<a><!-- <b", "<a><![CDATA[<b", "<?xml versi",
                            "<?xml version=\"1.0\"?", "<a b", "<a b=", "<!", "<a></", "<a></a"})
        EXPECT_TRUE(IsXmlNestingWithin(cut, kMaxDeviceXmlDepth)) << cut;
}

// A reply whose last byte is a lead byte is refused before the parser reads past its end (the
// buffer is cut to the reply's bytes, so the sanitizer sees any read past it).
TEST(DeviceXml, ALeadByteAtTheEndIsNotReadPast)
{
    for (const std::string& reply : {std::string("<table><a>x\xE9"), std::string("<table><a>x=\"\xF0")}) {
        SCOPED_TRACE(reply);
        const std::unique_ptr<char[]> exact(new char[reply.size() + 1]);
        std::memcpy(exact.get(), reply.c_str(), reply.size() + 1);
        TiXmlDocument doc;
        EXPECT_FALSE(ParseDeviceXml(doc, exact.get(), TIXML_ENCODING_UTF8));
        EXPECT_EQ(nullptr, doc.FirstChild());
    }
}

// Only the predefined entities and character references are decoded; a declared entity is not.
TEST(DeviceXml, OnlyPredefinedEntitiesAndCharacterReferencesAreDecoded)
{
    TiXmlDocument doc;
    ASSERT_TRUE(
        ParseDeviceXml(doc, "<t a=\"&e;&lt;&#x41;\">&e;&amp;&quot;&apos;&gt;&#66;&#x43;</t>", TIXML_ENCODING_UTF8));
    ASSERT_NE(nullptr, doc.RootElement());
    // A reference to an undeclared entity is left as its text (the parser drops its '&').
    EXPECT_STREQ("e;<A", doc.RootElement()->Attribute("a"));
    EXPECT_STREQ("e;&\"'>BC", doc.RootElement()->GetText());

    // A document that declares its entities gives no elements to read.
    const char* declared = "<!DOCTYPE t [<!ENTITY e \"boom\">]><t a=\"&e;\">&e;</t>";
    TiXmlDocument withDtd;
    ParseDeviceXml(withDtd, declared, TIXML_ENCODING_UTF8);
    EXPECT_EQ(nullptr, withDtd.RootElement());
    DownBlacklistReturnParam blacklist;
    EXPECT_FALSE(ParseBlacklistGantryCallBack(blacklist, declared));
}

// The device reply parsers take a reply up to the limit and refuse one past it.
TEST(DeviceXml, DeviceRepliesNestedTooDeepAreRefused)
{
    struct Row {
        const char* file;
        bool (*parse)(const char* xml);
    };
    const Row rows[] = {
        {"event-replies/event.xml",
         [](const char* xml) {
             ACCSearchAlarmInfoStruct event;
             return ParseSearchEventReply(event, xml);
         }},
        {"replies/progress.xml",
         [](const char* xml) {
             DownDoorAccessReturnParam access;
             std::vector<DownErrorInfo> errors;
             return ParseDoorAccessGantryCallBack(access, errors, xml);
         }},
        {"replies/blacklist-result.xml",
         [](const char* xml) {
             DownBlacklistReturnParam blacklist;
             return ParseBlacklistGantryCallBack(blacklist, xml);
         }},
    };
    for (const Row& row : rows) {
        const std::string reply = Fixture(row.file);
        const size_t params = reply.find("<params");
        ASSERT_NE(std::string::npos, params) << row.file;
        for (const int extra : {0, kMaxDeviceXmlDepth - 1, kMaxDeviceXmlDepth}) {
            SCOPED_TRACE(std::string(row.file) + " with a branch of " + std::to_string(extra));
            // Beside params, under the root: one level for the root, extra for the branch.
            std::string text = reply;
            text.insert(params, Nested(extra, "<x>", "</x>"));
            EXPECT_EQ(extra < kMaxDeviceXmlDepth, row.parse(text.c_str()));
        }
    }
}

} // namespace
