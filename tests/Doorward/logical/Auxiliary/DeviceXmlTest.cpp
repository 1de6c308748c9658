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
        {"a declaration and a document type",
         "<?xml version=\"1.0\" encoding=\"UTF - 8\"?><!DOCTYPE a>" + Nested(limit, "<a>", "</a>"), true},
        {"siblings do not add up", Nested(limit, "<a>", "</a>") + Nested(limit, "<a>", "</a>"), true},
        {"deep and hostile", Nested(200000, "<a>", ""), false},
        {"stray end tags at the top, then one level more",
         Nested(limit + 1, "</x>", "") + Nested(limit + 1, "<a>", "</a>"), false},
        {"stray end tags at the top, then the limit", Nested(limit + 1, "</x>", "") + Nested(limit, "<a>", "</a>"),
         true},
        {"whole UTF-8 sequences", Nested(limit, "<a>", "</a>", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x94\x91"), true},
        // The parser steps over a whole sequence at once: here over the terminator, into the
        // deep elements behind it.
        {"a lead byte right before the terminator, then deep",
         std::string("<?xml version=\"1.0\"?><table>x\xE9") + '\0' + Nested(100000, "<a>", ""), false},
        {"a lead byte one before the terminator", std::string("<table>x\xF0\x9F") + '\0' + Nested(100000, "<a>", ""),
         false},
        {"a lead byte as the last byte", "<table><a>x\xC3", false},
        // A '<' before anything but a letter is a node that ends at the first '>' (here that of
        // the first <a>): a quote in it hides nothing from the count.
        {"a node of its own with an unclosed quote, then one level more",
         "<table><\"q\" b=\"" + Nested(limit + 1, "<a>", ""), false},
        {"a node of its own, then the limit", "<\"q\" b=\">" + Nested(limit, "<a>", "</a>"), true},
        // A UTF-8 sequence would take the '<' of each end tag along, so the parser nests them.
        {"a sequence that takes a '<' along", Nested(limit + 1, "<a>x\xE9</a>", ""), false},
        // The parser skips a byte-order mark as white space in UTF-8 only.
        {"a byte-order mark inside the reply", "<t a=\xEF\xBB\xBF\"1\"/>", false},
        {"a byte-order mark first", "\xEF\xBB\xBF<t a=\"1\"/>", true},
        {"a quoted '>' in the declaration", "<?xml version=\"1>\" encoding=\"UTF-8\"?>" + Nested(limit, "<a>", "</a>"),
         true},
        {"white space around '=' before a quoted '>'", Nested(limit + 1, "<a b\t=\v'>'>", "</a>"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.within, IsXmlNestingWithin(row.text.c_str(), limit));
        TiXmlDocument doc;
        EXPECT_EQ(row.within, ParseDeviceXml(doc, row.text.c_str(), TIXML_ENCODING_UTF8) && doc.RootElement());
        if (!row.within)
            EXPECT_EQ(nullptr, doc.FirstChild()) << "nothing of a refused document is parsed";
    }
}

// A reply whose last byte is a lead byte is refused before the parser reads past its end (the
// buffer is cut to the reply's bytes, so the sanitizer sees any read past it).
TEST(DeviceXml, ALeadByteAtTheEndIsNotReadPast)
{
    for (const std::string reply : {std::string("<table><a>x\xE9"), std::string("<table><a>x=\"\xF0")}) {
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

std::string Fixture(const char* relative)
{
    QFile file(QStringLiteral(DOORWARD_TEST_DATA_DIR "/gantry/") + QString::fromLatin1(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    return file.readAll().toStdString();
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
