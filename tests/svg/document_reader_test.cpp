#include "svg/document_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "store_dump.h"
#include "svg_document.h"

using agg::rgba8;
using svg_test::document;
using svg_test::entries;
using svg_test::read_error;
using svg_test::read_svg;
using svg_test::svg;

namespace {

constexpr const char* no_exception = "(no exception)";

}  // namespace

struct outcome_case {
    const char* name;
    std::string text;
    std::string message;
};

class SvgDocument : public testing::TestWithParam<outcome_case> {};

TEST_P(SvgDocument, ReadsOrFailsWithItsMessage) {
    EXPECT_EQ(read_error(GetParam().text), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SvgDocument,
    testing::Values(
        outcome_case{"negative_width", "<svg width=\"-1\"/>",
                     "parse_svg: Invalid width or height\n"},
        outcome_case{"negative_height_percent", "<svg height=\"-5%\"/>",
                     "parse_svg: Invalid width or height\n"},
        outcome_case{"width_percent", "<svg width=\"50%\" height=\" 20px\"/>", no_exception},
        outcome_case{"svg_without_attributes", "<svg/>", no_exception},
        outcome_case{"view_box_three_numbers", "<svg viewBox=\"0 0 10\"/>",
                     "parse_svg (viewBox): Too few coordinates"},
        outcome_case{"view_box_commas", "<svg viewBox=\"0,0,10,10\"/>", no_exception},
        outcome_case{"view_box_five_numbers", "<svg viewBox=\"0 0 10 10 20\"/>", no_exception},
        outcome_case{"nested_path", svg("<path d=\"M0 0\"><path d=\"M1 1\"/></path>"),
                     "start_element: Nested path"},
        outcome_case{"sibling_paths", svg("<path d=\"M0 0\"/><path d=\"M1 1\"/>"), no_exception},
        outcome_case{"path_inside_unknown_inside_path",
                     svg("<path d=\"M0 0\"><desc><path/></desc></path>"),
                     "start_element: Nested path"},
        outcome_case{"missing_end_tag", "<svg>\n<g>\n</svg>", "mismatched tag at line 3\n"},
        outcome_case{"empty_file", "", "no element found at line 1\n"},
        outcome_case{"truncated", "<svg><path d=\"M 0 0 L 1", "unclosed token at line 1\n"},
        outcome_case{"binary_garbage", std::string("\x00\xff\x13\x37\x80garbage", 12),
                     "not well-formed (invalid token) at line 1\n"},
        outcome_case{"path_error_ends_the_parse", svg("<path d=\"M 1 2 L\"/>"),
                     "parse_path: Unexpected end of path"}),
    [](const auto& info) { return info.param.name; });

TEST(SvgParser, MissingFileAndDirectoryCannotBeOpened) {
    const std::string missing = testing::TempDir() + "no_such_file.svg";
    EXPECT_EQ(svg_test::error_of([&] { svg_test::read_svg_file(missing); }),
              "Couldn't open file " + missing);
    const std::string dir = testing::TempDir();
    EXPECT_EQ(svg_test::error_of([&] { svg_test::read_svg_file(dir); }),
              "Couldn't open file " + dir);
}

TEST(SvgParser, UnknownElementsAreReportedAndTheirContentIsRead) {
    testing::internal::CaptureStderr();
    const document d =
        read_svg(svg("<defs><rect width=\"1\" height=\"1\"/></defs><use/>"
                     "<text>hi</text><symbol/><metadata/><svg:rect/>"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "SVGParser igoring tag: \"defs\"\n"
              "SVGParser igoring tag: \"use\"\n"
              "SVGParser igoring tag: \"text\"\n"
              "SVGParser igoring tag: \"symbol\"\n"
              "SVGParser igoring tag: \"metadata\"\n"
              "SVGParser igoring tag: \"svg:rect\"\n");
    EXPECT_EQ(d.store->attribute_count(), 1u);
    EXPECT_EQ(d.store->vertex_count(), 5u);
}

TEST(SvgParser, TitleKeeps255BytesWithControlBytesAsSpaces) {
    const std::string long_title(300, 'a');
    EXPECT_EQ(read_svg(svg("<title>" + long_title + "</title>")).title, long_title.substr(0, 255));
    // Line break, tab and each byte of a two-byte UTF-8 character become spaces.
    EXPECT_EQ(read_svg(svg("<title>two\nlines\t\xc3\xa9</title>")).title, "two lines   ");
    // Text outside the title is not collected; several pieces add up.
    EXPECT_EQ(read_svg(svg("<desc>x</desc><title>a&amp;b</title><title>c</title>")).title, "a&bc");
    EXPECT_EQ(read_svg(svg("")).title, "");
}

TEST(SvgParser, StyleEntriesAreTrimmed) {
    const document d =
        read_svg(svg("<path d=\"M0 0\" style=\" fill : red ; stroke :\tblue ;opacity:0.5;\"/>"
                     "<path d=\"M0 0\" style=\"fill:lime;stroke-width:\t3 \r\n \"/>"
                     "<path d=\"M0 0\" style=\";; ;stroke:navy;foo;:;stroke-linecap\"/>"));
    ASSERT_EQ(d.store->attribute_count(), 3u);
    EXPECT_EQ(d.store->attribute(0).fill_color, rgba8(255, 0, 0, 255));
    EXPECT_EQ(d.store->attribute(0).stroke_color, rgba8(0, 0, 255, 255));
    EXPECT_EQ(d.store->attribute(0).opacity, 0.5);
    EXPECT_EQ(d.store->attribute(1).fill_color, rgba8(0, 255, 0, 255));
    EXPECT_EQ(d.store->attribute(1).stroke_width, 3);
    EXPECT_EQ(d.store->attribute(2).stroke_color, rgba8(0, 0, 128, 255));
}

TEST(SvgParser, StyleInsideStyleIsUnwrapped) {
    const document d = read_svg(svg("<path d=\"M0 0\" style=\"style: style : fill:red\"/>"));
    EXPECT_EQ(d.store->attribute(0).fill_color, rgba8(255, 0, 0, 255));
    // Deep nesting costs no recursion.
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "style:";
    const document e = read_svg(svg("<path d=\"M0 0\" style=\"" + deep + "fill:blue\"/>"));
    EXPECT_EQ(e.store->attribute(0).fill_color, rgba8(0, 0, 255, 255));
}

TEST(SvgParser, PresentationAttributesActOnGroupsButNotOnSvg) {
    const document d = read_svg(
        "<svg fill=\"red\" stroke=\"blue\"><path d=\"M0 0\"/>"
        "<g fill=\"lime\" opacity=\"0.5\"><path d=\"M0 0\" opacity=\"0.5\"/></g>"
        "<path d=\"M0 0\"/></svg>");
    ASSERT_EQ(d.store->attribute_count(), 3u);
    EXPECT_EQ(d.store->attribute(0).fill_color, rgba8(0, 0, 0, 255));
    EXPECT_FALSE(d.store->attribute(0).stroke_flag);
    EXPECT_EQ(d.store->attribute(1).fill_color, rgba8(0, 255, 0, 255));
    EXPECT_EQ(d.store->attribute(1).opacity, 0.25);
    EXPECT_EQ(d.store->attribute(2).fill_color, rgba8(0, 0, 0, 255));
}

TEST(SvgParser, PathAttributesActOnTheirRecordWhateverTheirOrder) {
    const document d =
        read_svg(svg("<path fill=\"red\" d=\"M0 0 L 1 1\" stroke=\"blue\"/><path d=\"M0 0\"/>"));
    ASSERT_EQ(d.store->attribute_count(), 2u);
    EXPECT_EQ(d.store->attribute(0).fill_color, rgba8(255, 0, 0, 255));
    EXPECT_TRUE(d.store->attribute(0).stroke_flag);
    EXPECT_EQ(d.store->attribute(1).fill_color, rgba8(0, 0, 0, 255));
    EXPECT_EQ(d.store->attribute(1).index, 3u);
}

// A path without d still gets a record, and its index shows no vertices:
// the next path starts after it.
TEST(SvgParser, PathWithoutDataHasNoVertices) {
    const document d =
        read_svg(svg("<path d=\"M0 0 L1 1\"/><path fill=\"red\"/><path d=\"M5 5 L6 6\"/>"));
    ASSERT_EQ(d.store->attribute_count(), 3u);
    const auto e = entries(*d.store);
    EXPECT_EQ(e[d.store->attribute(1).index].cmd, 0u);
    EXPECT_EQ(e[d.store->attribute(2).index], (svg_test::entry{1, 5, 5}));
}

TEST(SvgParser, EveryParseEndsWithAnEmptyStack) {
    const document d = read_svg(svg("<g><g fill=\"red\"><rect width=\"1\" height=\"1\"/></g></g>"));
    EXPECT_EQ(svg_test::error_of([&] { d.store->cur_attr(); }),
              "cur_attr : Attribute stack is empty");
}

TEST(SvgParserBadInput, BillionLaughsIsRefused) {
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a \"ha\">\n";
    char prev = 'a';
    for (char c = 'b'; c <= 'k'; ++c, ++prev)
        text += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">\n",
            text.replace(text.rfind("\">\n") - 10, 10, [&] {
                std::string refs;
                for (int i = 0; i < 10; ++i) refs += std::string("&") + prev + ";";
                return refs;
            }());
    text += "]>\n<svg><title>&k;</title></svg>";
    const std::string msg = read_error(text);
    EXPECT_EQ(msg.rfind("limit on input amplification factor", 0), 0u) << msg;
}

TEST(SvgParserBadInput, HundredThousandNestedGroupsAreRead) {
    std::string text = "<svg>";
    for (int i = 0; i < 100000; ++i) text += "<g>";
    text += "<path d=\"M0 0 L1 1\"/>";
    for (int i = 0; i < 100000; ++i) text += "</g>";
    text += "</svg>";
    const document d = read_svg(text);
    EXPECT_EQ(d.store->attribute_count(), 1u);
}

TEST(SvgParserBadInput, FiftyMegabyteNumberIsOutOfRange) {
    const std::string number(50 << 20, '7');
    const std::string msg = read_error(svg("<path d=\"M " + number + " 0\"/>"));
    EXPECT_EQ(msg, "path_tokenizer::next : Number out of range: " + number.substr(0, 32));
}

TEST(SvgParserBadInput, LongPathIsReadWhole) {
    std::string d = "M0 0";
    const int n = 400000;
    for (int i = 0; i < n; ++i) d += " L" + std::to_string(i % 1000) + " " + std::to_string(i % 7);
    const document doc = read_svg(svg("<path d=\"" + d + "\"/>"));
    EXPECT_EQ(doc.store->vertex_count(), n + 1u);
}

TEST(SvgParserBadInput, TruncatedExampleFails) {
    const std::string path = std::string(SMITH_SOURCE_DIR) + "/examples/drawing.svg";
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 1000u);
    for (std::size_t cut : {whole.size() / 3, whole.size() / 2, whole.size() - 10}) {
        const std::string msg = read_error(whole.substr(0, cut));
        EXPECT_NE(msg, "(no exception)") << cut;
        EXPECT_NE(msg.find(" at line "), std::string::npos) << msg;
    }
}

// Small random edits of the drawing example, with pieces that have broken
// readers before: every one is read or ends in the reader's own exception.
TEST(SvgParserBadInput, MutatedExamplesReadOrFailCleanly) {
    std::ifstream in(std::string(SMITH_SOURCE_DIR) + "/examples/drawing.svg", std::ios::binary);
    const std::string base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* pieces[] = {"inf",
                            "nan",
                            "1e999",
                            "-",
                            ".",
                            "#",
                            "rgb(",
                            "url(#",
                            "(",
                            ")",
                            "e",
                            "Z",
                            "A 1e16 1e16 0 1 1 5 5",
                            "<g>",
                            "</g>",
                            "\"",
                            "0x1",
                            "%",
                            "rotate(",
                            ";",
                            ":",
                            "style:",
                            "rx=\"1e19\" "};
    std::mt19937 rng(20261214);
    testing::internal::CaptureStderr();
    for (int round = 0; round < 400; ++round) {
        std::string text = base;
        for (unsigned edits = 1 + rng() % 8; edits > 0; --edits) {
            const std::size_t pos = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text.insert(pos, pieces[rng() % std::size(pieces)]);
                    break;
                case 1:
                    text.erase(pos, 1 + rng() % 5);
                    break;
                default:
                    text[pos] = static_cast<char>(rng());
                    break;
            }
        }
        try {
            read_svg(text).store->arrange_orientations();
        } catch (const smith::svg::exception&) {
        }
    }
    testing::internal::GetCapturedStderr();
}
