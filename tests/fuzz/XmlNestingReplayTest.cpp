#include "FuzzNewInputs.h"
#include "ReplayKept.h"
#include "XmlNesting.h"

#include "logical/Auxiliary/DeviceXml.h"

#include <iterator>

namespace {

using DoorwardTest::kProbeLimit;

// One of the pieces, drawn from random.
template <size_t N> const char* Draw(const char* const (&pieces)[N], std::mt19937_64& random)
{
    return pieces[random() % N];
}

// A reply of repeated units, each of which opens an element, starts something in which the
// parser may read markup otherwise than plain tags (a reference, a quote, a comment, character
// data, an instruction or declaration, a multi-byte lead, white space of the parser's own), puts
// markup in it, ends what it started and closes the tag. Every way markup was hidden from the
// count so far had this shape; a few repetitions nest past the probe's limit where the count
// and the parser disagree.
QByteArray BuiltReply(std::mt19937_64& random)
{
    static const char* const starts[] = {
        "", "", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xEF\xBB\xBF", "<r>"};
    static const char* const opens[] = {"<a>", "<a b=\"", "<a b='", "<a b=", "<a ", "<a", "<", ""};
    static const char* const hides[] = {
        "&#x",  "&#",  "&",    "&#x4",     "&e",           "\"", "'",      "<!--",  "<![CDATA[",   "<?p ",
        "<!D ", "<\"", "\xE9", "\xF0\x9F", "\xEF\xBB\xBF", "\v", "&#x4A;", "&#65;", "<!--</a>-->", "<![CDATA[</a>]]>",
        ""};
    static const char* const markups[] = {"</a>", "\"></a>", "'></a>", ">", "/>", "\">", "<a>", "</a></a>", ""};
    static const char* const ends[] = {";", "x;", "#;", "4;", "\"", "'", "-->", "]]>", "?>", ">", ""};
    static const char* const closes[] = {"", "\">", "'>", ">", "/>"};
    static const char* const tails[] = {"", "t", "</a>", "<a/>"};
    QByteArray unit;
    for (const char* piece :
         {Draw(opens, random), Draw(hides, random), Draw(markups, random), Draw(ends, random), Draw(closes, random)})
        unit += piece;
    QByteArray reply = Draw(starts, random);
    for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n)
        reply += unit;
    return reply + Draw(tails, random);
}

// The probe's measure sees what each form of hidden markup does to the parser, and the count
// lets none of them through.
TEST(XmlNestingProbe, SeesTheNestingThatMarkupHidesFromTheCount)
{
    for (const char* unit : {"<a>&#x</a>x;", "<a>&#</a>#;", "<a b=\"&#x\"></a>x;\">"}) {
        SCOPED_TRACE(unit);
        std::string text = "<?xml version=\"1.0\"?><table>";
        for (int i = 0; i <= kProbeLimit; ++i)
            text += unit;
        text += "t";
        TiXmlDocument doc;
        doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        EXPECT_GT(DoorwardTest::NestingOf(&doc), kProbeLimit);
        EXPECT_FALSE(Doorward::IsXmlNestingWithin(text.c_str(), kProbeLimit));
    }
}

// Every kept input, whole and cut at every length, and with each byte flipped in turn.
TEST(XmlNestingReplay, KeptInputsAndTheirCuts)
{
    EXPECT_GE(DoorwardTest::ReplayKeptInputs({"/fuzz/xml-nesting"}), 8);
}

// New inputs, half built as above and half mutated from the kept ones, from the run's printed
// seed (see FuzzNewInputs.h): about ten seconds in all (four shares) under the sanitizers.
constexpr int kRunsPerShare = 300000;
class XmlNestingNewInputs : public ::testing::TestWithParam<int> {};

TEST_P(XmlNestingNewInputs, RunFromTheSeed)
{
    EXPECT_EQ(DoorwardTest::Fuzz::RunNewInputs("xml-nesting", {"/fuzz/xml-nesting"}, "fuzz/xml-nesting", GetParam(),
                                               DoorwardTest::Fuzz::RunsPerShare(kRunsPerShare), BuiltReply),
              DoorwardTest::Fuzz::RunsPerShare(kRunsPerShare));
}

INSTANTIATE_TEST_SUITE_P(Shares, XmlNestingNewInputs, ::testing::Range(0, DoorwardTest::Fuzz::kShares));

} // namespace
