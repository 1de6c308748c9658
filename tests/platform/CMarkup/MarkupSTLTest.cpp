/*
 * Documents are built or loaded through CMarkupSTL, and the text it yields is checked in two ways.
 * Where structure matters, the text goes through TinyXML into a plain Elem tree that is compared
 * with an expected tree, so a second parser judges the output. Where exact bytes matter, such as
 * line breaks, quoting or the text around the root, GetDoc is compared as a string. The building
 * tests depend on the current position: AddElem makes the new element current, SetAttrib acts on
 * the current one, and IntoElem must come before children are added.
 */
#include "CMarkup/MarkupSTL.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char kStart[] = "<?xml version=\"1.0\" encoding=\"UTF - 8\"?>\r\n <table/>";

// An element as a reader sees it: name, attributes in document order, child elements.
struct Elem {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attribs;
    // A vector of the type still being defined is allowed for std::vector since C++17.
    std::vector<Elem> children;

    // Vectors compare in sequence, so swapped attributes or children make two trees unequal. The
    // comparison recurses through children.
    bool operator==(const Elem& o) const { return name == o.name && attribs == o.attribs && children == o.children; }
};

// GoogleTest finds this by argument lookup, since it shares Elem's namespace, and uses it to print
// both trees when EXPECT_EQ fails. Values are written unescaped inside brackets, so an empty value
// shows as x=[].
std::ostream& operator<<(std::ostream& os, const Elem& e)
{
    os << "<" << e.name;
    for (const auto& a : e.attribs)
        os << " " << a.first << "=[" << a.second << "]";
    os << ">";
    for (const Elem& c : e.children)
        os << c;
    return os << "</" << e.name << ">";
}

// Copies names, attributes and child elements depth first; e must not be null. Text and comments
// are left out, so two documents that differ only there give equal trees. The strings are copied
// because the TiXmlDocument in Parse is destroyed when that function returns.
Elem Read(const TiXmlElement* e)
{
    Elem out;
    out.name = e->Value();
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        out.attribs.emplace_back(a->Name(), a->Value());
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        out.children.push_back(Read(c));
    return out;
}

// Parses the document as the gateway does; an empty root name when it is not well-formed.
Elem Parse(const std::string& doc)
{
    TiXmlDocument xml;
    xml.Parse(doc.c_str());
    // A failed parse yields an element named after TinyXML's error text in parentheses. No XML
    // name can start with a parenthesis, so it cannot match an expected tree, and the reason
    // appears in the failure output.
    if (xml.Error() || !xml.RootElement())
        return Elem{"(" + std::string(xml.ErrorDesc()) + ")", {}, {}};
    return Read(xml.RootElement());
}

// The frame of every configuration document: head, params, and data (position inside it).
bool StartConfigDoc(CMarkupSTL& xml, const std::string& cmd)
{
    // SetDoc replaces whatever xml held, so the function also works on an object already in use.
    if (!xml.SetDoc(kStart))
        return false;
    xml.FindElem("table");
    xml.IntoElem();
    xml.AddElem("head");
    xml.SetAttrib("version", "1.0");
    xml.SetAttrib("charset", "utf - 8");
    // params is added while head is current, which makes it the next sibling and not a child; data
    // follows params in the same way.
    if (!xml.AddElem("params") || !xml.SetAttrib("configCmd", cmd) || !xml.AddElem("data"))
        return false;
    // Going into data leaves nothing current there, so the caller's first AddElem becomes its
    // first child.
    return xml.IntoElem();
}

// The expected counterpart of StartConfigDoc: a change to the elements or attributes written there
// must be repeated here. Only the children of data vary.
Elem Frame(const std::string& cmd, std::vector<Elem> data)
{
    return Elem{"table",
                {},
                {Elem{"head", {{"version", "1.0"}, {"charset", "utf - 8"}}, {}},
                 Elem{"params", {{"configCmd", cmd}}, {}}, Elem{"data", {}, std::move(data)}}};
}

} // namespace

TEST(MarkupSTLTest, StartTextIsKeptByteForByte)
{
    // 40 characters of declaration, 2 for the line break, 1 blank and 8 for the root make 51. The
    // size is asserted before memcmp so that the comparison stays within both buffers.
    ASSERT_EQ(51u, std::strlen(kStart));
    CMarkupSTL xml;
    ASSERT_TRUE(xml.SetDoc(kStart));
    ASSERT_EQ(51u, xml.GetDoc().size());
    EXPECT_EQ(0, std::memcmp(kStart, xml.GetDoc().data(), 51));

    // Building on it keeps the declaration and the blank before the root.
    ASSERT_TRUE(StartConfigDoc(xml, "4003"));
    // The root's self-closing tag has become an open tag because it now has children; everything
    // before it is unchanged.
    const std::string prefix = "<?xml version=\"1.0\" encoding=\"UTF - 8\"?>\r\n <table>";
    EXPECT_EQ(prefix, xml.GetDoc().substr(0, prefix.size()));
}

// An anti-passback route document: element order, attribute order, and values that need
// escaping arriving unchanged.
TEST(MarkupSTLTest, BuildsAConfigDocument)
{
    // Mixes markup characters, both kinds of quote, a line feed, a tab and a carriage return, so
    // the value survives only if writing and reading agree on the escaping.
    const std::string follower = "1,2&3<4>\"5\" '6'\n\t7\r";
    CMarkupSTL xml;
    ASSERT_TRUE(StartConfigDoc(xml, "4003"));
    ASSERT_TRUE(xml.AddElem("antiInfo"));
    ASSERT_TRUE(xml.SetAttrib("enabled", 1));
    ASSERT_TRUE(xml.SetAttrib("firstReaderId", 7));
    ASSERT_TRUE(xml.AddElem("antiPaths"));
    ASSERT_TRUE(xml.SetAttrib("total", 2));
    // Without this step the antiPath elements would become siblings of antiPaths.
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.AddElem("antiPath"));
    ASSERT_TRUE(xml.SetAttrib("readerId", 1));
    ASSERT_TRUE(xml.SetAttrib("followReaderIds", follower));
    ASSERT_TRUE(xml.AddElem("antiPath"));
    ASSERT_TRUE(xml.SetAttrib("readerId", -2));
    ASSERT_TRUE(xml.SetAttrib("followReaderIds", ""));
    ASSERT_TRUE(xml.OutOfElem());

    const Elem expected =
        Frame("4003", {
                          Elem{"antiInfo", {{"enabled", "1"}, {"firstReaderId", "7"}}, {}},
                          Elem{"antiPaths",
                               {{"total", "2"}},
                               {Elem{"antiPath", {{"readerId", "1"}, {"followReaderIds", follower}}, {}},
                                Elem{"antiPath", {{"readerId", "-2"}, {"followReaderIds", ""}}, {}}}},
                      });
    EXPECT_EQ(expected, Parse(xml.GetDoc())) << xml.GetDoc();
    // The kit's habit: one element per line.
    EXPECT_NE(std::string::npos, xml.GetDoc().find("/>\r\n<antiPaths"));
}

// Position rules of the operations, each case checked on the parsed result.
TEST(MarkupSTLTest, PositionAndAttributeRules)
{
    struct Row {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; they work only on
        // the object passed in.
        void (*build)(CMarkupSTL&); // runs after SetDoc("<r/>"), FindElem("r"), IntoElem()
        Elem expected;
    };
    const Row rows[] = {
        {"added after the current element",
         [](CMarkupSTL& x) {
             x.AddElem("a");
             x.AddElem("c");
             // Leaving r and entering it again clears the position among its children. FindElem
             // then starts from the first child, and b lands between a and c instead of after c.
             EXPECT_TRUE(x.OutOfElem());
             EXPECT_TRUE(x.IntoElem());
             EXPECT_TRUE(x.FindElem("a"));
             x.AddElem("b");
         },
         Elem{"r", {}, {{"a", {}, {}}, {"b", {}, {}}, {"c", {}, {}}}}},
        {"last at the level when nothing is current",
         [](CMarkupSTL& x) {
             x.AddElem("a");
             x.OutOfElem();
             x.IntoElem();
             x.AddElem("b");
         },
         Elem{"r", {}, {{"a", {}, {}}, {"b", {}, {}}}}},
        {"find goes on after the current element",
         [](CMarkupSTL& x) {
             x.AddElem("i");
             x.AddElem("j");
             x.AddElem("i");
             x.OutOfElem();
             x.IntoElem();
             EXPECT_TRUE(x.FindElem("i"));
             // The search starts behind the first i, skips j and stops at the third child, which
             // is why n=2 is expected there.
             EXPECT_TRUE(x.FindElem("i"));
             x.SetAttrib("n", 2);
             EXPECT_FALSE(x.FindElem("i"));
             x.SetAttrib("still", "here"); // a failed find keeps the position
         },
         Elem{"r", {}, {{"i", {}, {}}, {"j", {}, {}}, {"i", {{"n", "2"}, {"still", "here"}}, {}}}}},
        {"any name",
         [](CMarkupSTL& x) {
             x.AddElem("a");
             x.AddElem("b");
             x.OutOfElem();
             x.IntoElem();
             EXPECT_TRUE(x.FindElem());
             // An empty name matches like no name at all, and the search still moves on, from a to
             // b.
             EXPECT_TRUE(x.FindElem(""));
             x.SetAttrib("second", 1);
         },
         Elem{"r", {}, {{"a", {}, {}}, {"b", {{"second", "1"}}, {}}}}},
        {"setting again keeps the place",
         [](CMarkupSTL& x) {
             x.AddElem("e");
             x.SetAttrib("x", 1);
             x.SetAttrib("y", "2");
             // x keeps its place ahead of y and only its value changes, from 1 to 3. The null
             // value on the next line is stored as an empty string.
             x.SetAttrib("x", std::string("3"));
             x.SetAttrib("z", static_cast<const char*>(nullptr));
         },
         Elem{"r", {}, {{"e", {{"x", "3"}, {"y", "2"}, {"z", ""}}, {}}}}},
        {"refused operations change nothing",
         [](CMarkupSTL& x) {
             // r has just been entered, so no child is current yet.
             EXPECT_FALSE(x.SetAttrib("a", 1)) << "no current element";
             EXPECT_FALSE(x.IntoElem()) << "no current element";
             EXPECT_FALSE(x.AddElem("1bad"));
             EXPECT_FALSE(x.AddElem(""));
             EXPECT_FALSE(x.AddElem(nullptr));
             x.AddElem("e");
             EXPECT_FALSE(x.SetAttrib("a b", 1));
             // The literal is split because b is a hex digit and would otherwise be read as part
             // of the \x01 escape.
             EXPECT_FALSE(x.SetAttrib("ctl", std::string("a\x01"
                                                         "b")));
             EXPECT_FALSE(x.FindElem("none"));
             EXPECT_TRUE(x.OutOfElem());
             EXPECT_FALSE(x.OutOfElem()) << "at the top";
             // Back at the top level, r is already the root, and a document takes only one.
             EXPECT_FALSE(x.AddElem("second-root"));
         },
         Elem{"r", {}, {{"e", {}, {}}}}},
    };
    for (const Row& row : rows) {
        // Adds the row's name to failures reported from inside the lambda as well.
        SCOPED_TRACE(row.name);
        CMarkupSTL x;
        ASSERT_TRUE(x.SetDoc("<r/>"));
        ASSERT_TRUE(x.FindElem("r"));
        ASSERT_TRUE(x.IntoElem());
        row.build(x);
        EXPECT_EQ(row.expected, Parse(x.GetDoc())) << x.GetDoc();
    }
}

TEST(MarkupSTLTest, SetDocAcceptsWellFormedTextOnly)
{
    struct Row {
        const char* name;
        const char* text;
        bool ok;
        const char* doc; // GetDoc afterwards
    };
    // Accepted text may come back rewritten: attribute quotes become double, and character
    // references become UTF-8, as &#x4E2D; turns into E4 B8 AD. Elements holding only elements get
    // a line break around each child, while those with text stay on one line. The split literal
    // keeps the A from joining the \xAD escape.
    const Row rows[] = {
        {"empty", "", true, ""},
        {"text kept with its entities", "<a x='1 &amp; 2'>t &lt; u<b/></a>", true,
         "<a x=\"1 &amp; 2\">t &lt; u<b/></a>"},
        {"comment and declaration", "<?xml version=\"1.0\"?><!-- c --><a/>", true,
         "<?xml version=\"1.0\"?><!-- c --><a/>"},
        {"unclosed", "<table>", false, ""},
        {"wrong end tag", "<a></b>", false, ""},
        {"two roots", "<a/><b/>", false, ""},
        {"repeated attribute", "<a x='1' x='2'/>", false, ""},
        {"unquoted attribute", "<a x=1/>", false, ""},
        {"unknown entity", "<a>&bogus;</a>", false, ""},
        {"entity definitions", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", false, ""},
        {"plain text", "no markup", false, ""},
        {"nested, with character references", "<a v=\"&#x4E2D;&#65;\"><b/><c x='1'/></a>", true,
         "<a v=\"\xE4\xB8\xAD"
         "A\">\r\n<b/>\r\n<c x=\"1\"/>\r\n</a>"},
        {"CDATA joins its text", "<a>x<![CDATA[<y>]]>z</a>", true, "<a>x&lt;y&gt;z</a>"},
        {"comments inside are dropped", "<a><!-- c --><b/></a>", true, "<a>\r\n<b/>\r\n</a>"},
        {"text after the root kept when it is markup", "<a/><!-- end -->\r\n", true, "<a/><!-- end -->\r\n"},
        {"text after the root", "<a/>junk", false, ""},
        {"markup character in a value", "<a x=\"<\"/>", false, ""},
        {"reference to character zero", "<a>&#0;</a>", false, ""},
        {"unclosed comment", "<a><!-- c </a>", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMarkupSTL x;
        // Loading a document first shows that a refused text leaves the object empty and does not
        // keep the old content.
        ASSERT_TRUE(x.SetDoc("<old/>"));
        EXPECT_EQ(row.ok, x.SetDoc(row.text));
        EXPECT_EQ(row.doc, x.GetDoc());
    }

    // An empty document takes one root.
    CMarkupSTL x;
    ASSERT_TRUE(x.SetDoc(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(x.AddElem("root"));
    EXPECT_FALSE(x.AddElem("other"));
    EXPECT_EQ("<root/>", x.GetDoc());
}

// Nesting deeper than any document needs is refused, not followed to the end of the stack.
TEST(MarkupSTLTest, DeepNestingIsRefused)
{
    std::string deep;
    // One level per tag, so a parser that recursed without a limit would need 100,000 nested
    // calls. Getting an answer back is part of what is checked.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    CMarkupSTL x;
    EXPECT_FALSE(x.SetDoc(deep));
}

// A parsed document is walked and extended like a built one: found by name at each level, with
// its attributes and order kept.
TEST(MarkupSTLTest, ParsedDocumentIsWalkedAndExtended)
{
    CMarkupSTL x;
    ASSERT_TRUE(x.SetDoc("<?xml version=\"1.0\"?>\n<table>\n  <head version=\"1.0\"/>\n  <data>\n"
                         "    <door id=\"1\" name=\"A &amp; B\"/>\n    <door id=\"2\"/>\n  </data>\n</table>\n"));
    ASSERT_TRUE(x.FindElem("table"));
    ASSERT_TRUE(x.IntoElem());
    // Passes over head, since the search goes on until the name matches.
    ASSERT_TRUE(x.FindElem("data"));
    ASSERT_TRUE(x.IntoElem());
    ASSERT_TRUE(x.FindElem("door"));
    ASSERT_TRUE(x.FindElem("door"));
    ASSERT_TRUE(x.SetAttrib("state", "open"));
    ASSERT_TRUE(x.AddElem("door"));
    ASSERT_TRUE(x.SetAttrib("id", 3));
    // The added door is now current and last, so nothing is left to find behind it.
    EXPECT_FALSE(x.FindElem("door"));

    const Elem expected{"table",
                        {},
                        {Elem{"head", {{"version", "1.0"}}, {}},
                         Elem{"data",
                              {},
                              {Elem{"door", {{"id", "1"}, {"name", "A & B"}}, {}},
                               Elem{"door", {{"id", "2"}, {"state", "open"}}, {}}, Elem{"door", {{"id", "3"}}, {}}}}}};
    EXPECT_EQ(expected, Parse(x.GetDoc())) << x.GetDoc();
    EXPECT_EQ(0u, x.GetDoc().find("<?xml version=\"1.0\"?>\n<table>")) << "the start text stays as given";
    // The closing tag is 8 characters and the line feed 1, hence the last 9.
    EXPECT_EQ("</table>\n", x.GetDoc().substr(x.GetDoc().size() - 9)) << "so does the end";
}
