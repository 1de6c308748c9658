#include "Viewhub/DeviceRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record whose element holds a branch, so the deepest element is depth levels down.
std::string Nested(int depth)
{
    std::string text = "<DoorControl opt=\"open,close\" attri=\"lock\">";
    for (int i = 1; i < depth; ++i)
        text += "<x>";
    for (int i = 1; i < depth; ++i)
        text += "</x>";
    return text + "</DoorControl>";
}

// A device's ability record (one element) is read up to a nesting far above its own; one level
// past the limit, or a text that would exhaust the parser, is refused.
TEST(AbilityOptions, NestingIsBounded)
{
    struct Row {
        int depth;
        bool read;
    };
    for (const Row& row : {Row{1, true}, Row{64, true}, Row{65, false}, Row{100000, false}}) {
        SCOPED_TRACE(row.depth);
        AbilityOptions options;
        EXPECT_EQ(row.read, ParseAbilityOptions(Nested(row.depth), options));
        EXPECT_EQ(row.read, options.bSupport);
        EXPECT_EQ(row.read ? (std::vector<std::string>{"open", "close"}) : std::vector<std::string>(), options.opt);
    }
}

// Only the predefined entities and character references are decoded; a record that declares
// entities of its own is refused, so none of them is ever expanded.
TEST(AbilityOptions, OnlyPredefinedEntitiesAreDecoded)
{
    AbilityOptions options;
    ASSERT_TRUE(
        ParseAbilityOptions("<DoorControl opt=\"a&amp;b,&#x41;&#66;,&lt;&gt;\" attri=\"&quot;&apos;\"/>", options));
    EXPECT_EQ((std::vector<std::string>{"a&b", "AB", "<>"}), options.opt);
    EXPECT_EQ((std::vector<std::string>{"\"'"}), options.attri);

    const char* declared = "<!DOCTYPE DoorControl [<!ENTITY e \"boom\"><!ENTITY f \"&e;&e;&e;\">]>"
                           "<DoorControl opt=\"&f;,open\" attri=\"lock\"/>";
    EXPECT_FALSE(ParseAbilityOptions(declared, options));
    EXPECT_FALSE(options.bSupport);
    EXPECT_TRUE(options.opt.empty());
}

} // namespace
