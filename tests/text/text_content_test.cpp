#include "text/text_content.h"

#include <gtest/gtest.h>

#include <string>

namespace smith::text {
namespace {

std::string chars_of(const text_content& content) {
    std::string out;
    for (const addressed_char& c : content.chars) out += c.c < 0x80 ? static_cast<char>(c.c) : '?';
    return out;
}

struct white_space_case {
    const char* characters;
    bool preserve;
    const char* expected;
};

class WhiteSpace : public ::testing::TestWithParam<white_space_case> {};

TEST_P(WhiteSpace, CollapsesAsXmlSpaceSays) {
    text_node root;
    root.characters = GetParam().characters;
    root.style.preserve_space = GetParam().preserve;
    EXPECT_EQ(chars_of(collect_content(root)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhiteSpace,
    ::testing::Values(
        // Newlines go, tabs become spaces, runs of spaces become one, the ends are trimmed.
        white_space_case{"\n   Hello\n   world  \t", false, "Hello world"},
        white_space_case{"a\nb", false, "ab"},
        // preserve: every newline and tab a space, nothing dropped.
        white_space_case{" a\n\tb ", true, " a  b "}, white_space_case{"   ", false, ""}));

TEST(TextContent, CollapsesAcrossElements) {
    text_node root;
    root.characters = "a  ";
    root.breaks = {3};
    text_node child;
    child.characters = " b ";
    root.children.push_back(child);
    const text_content content = collect_content(root);
    EXPECT_EQ(chars_of(content), "a b");
    ASSERT_EQ(content.elements.size(), 2u);
    EXPECT_EQ(content.elements[1].begin, 2u);  // the child's own space collapsed into the text's
    EXPECT_EQ(content.elements[1].end, 3u);
}

TEST(TextContent, InnerListsOverrideOuterOnesAndTheLastRotationHolds) {
    text_node root;
    root.characters = "ab";
    root.breaks = {1};
    root.x = {10, 20, 30};
    root.rotate = {5, 15};
    text_node child;
    child.characters = "cd";
    child.x = {100};
    child.dy = {0, 7};
    root.children.push_back(child);
    const text_content content = collect_content(root);
    ASSERT_EQ(chars_of(content), "acdb");
    EXPECT_EQ(*content.chars[0].x, 10);
    EXPECT_EQ(*content.chars[1].x, 100);
    EXPECT_EQ(*content.chars[2].x, 30);
    EXPECT_FALSE(content.chars[3].x);
    EXPECT_EQ(content.chars[2].dy, 7);
    EXPECT_EQ(*content.chars[1].rotate, 15);
    EXPECT_EQ(*content.chars[3].rotate, 15);
}

TEST(TextContent, MalformedUtf8BecomesReplacementCharacters) {
    text_node root;
    root.characters = "a\xff\xc0\xafz";  // a stray byte, an overlong slash
    const text_content content = collect_content(root);
    ASSERT_EQ(content.chars.size(), 4u);
    EXPECT_EQ(content.chars[1].c, U'\xfffd');
    EXPECT_EQ(content.chars[2].c, U'\xfffd');
    EXPECT_EQ(content.chars[3].c, U'z');
}

// A megabyte of text is cut at the limit and the rest counted.
TEST(TextContent, AMillionCharactersAreBounded) {
    text_node root;
    root.characters = std::string(1000000, 'x');
    const text_content content = collect_content(root);
    EXPECT_EQ(content.chars.size(), max_text_characters);
    EXPECT_EQ(content.left_out, 1000000 - max_text_characters);
}

}  // namespace
}  // namespace smith::text
