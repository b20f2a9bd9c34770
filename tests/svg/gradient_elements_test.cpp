#include <gtest/gtest.h>

#include <string>

#include "store_dump.h"
#include "svg_document.h"

using agg::rgba8;
using smith::svg::gradient;
using svg_test::document;
using svg_test::read_error;
using svg_test::read_svg;
using svg_test::svg;

namespace {

// The stops of the only gradient of a document made of the given stop elements.
std::vector<smith::svg::GradientStop> stops_of(const std::string& stops) {
    const document d = read_svg(svg("<linearGradient id=\"g\">" + stops + "</linearGradient>"));
    EXPECT_EQ(d.store->gradients().size(), 1u);
    return d.store->gradients()[0]->stops;
}

}  // namespace

TEST(GradientElements, StopsAreSortedClampedAndDeduplicated) {
    const auto s = stops_of(
        "<stop offset=\"0.8\" stop-color=\"red\"/><stop offset=\"0.2\" stop-color=\"lime\"/>"
        "<stop offset=\"0.2\" stop-color=\"blue\"/><stop offset=\"1.5\" stop-color=\"white\"/>");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].offset, 0.2);
    EXPECT_EQ(s[0].colour, rgba8(0, 255, 0, 255));
    EXPECT_EQ(s[1].offset, 0.8);
    EXPECT_EQ(s[2].offset, 1.0);
}

TEST(GradientElements, StopOffsetsAndColours) {
    const auto s = stops_of(
        "<stop offset=\"50%\"/>"
        "<stop/>"
        "<stop offset=\"0.6\" stop-opacity=\"0.5\" stop-color=\"blue\"/>"
        "<stop offset=\"0.7\" stop-color=\"blue\" stop-opacity=\"0.5\"/>"
        "<stop offset=\"0.9\" stop-opacity=\"0.5\"/>");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].offset, 0);
    EXPECT_EQ(s[0].colour, rgba8(0, 0, 0, 255));  // no colour at all: opaque black
    EXPECT_EQ(s[1].offset, 0.5);
    EXPECT_EQ(s[2].colour, rgba8(0, 0, 255, 255));
    EXPECT_EQ(s[3].colour, rgba8(0, 0, 255, 128));
    EXPECT_EQ(s[4].colour, rgba8(0, 0, 0, 128));
}

// The parser's stop colour lives on from stop to stop: an opacity-only style
// takes the colour that an earlier style left there.
TEST(GradientElements, StyleStopColourCarriesOver) {
    const auto s = stops_of(
        "<stop offset=\"0\" style=\"stop-color:red\"/>"
        "<stop offset=\"0.5\" style=\"stop-opacity:0.5\"/>"
        "<stop offset=\"1\" stop-color=\"lime\" style=\"stop-opacity:0.25\"/>");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].colour, rgba8(255, 0, 0, 255));
    EXPECT_EQ(s[1].colour, rgba8(255, 0, 0, 128));
    EXPECT_EQ(s[2].colour, rgba8(255, 0, 0, 64));
}

TEST(GradientElements, AttributesIdAndSpread) {
    const document d = read_svg(
        svg("<radialGradient id=\"r\" spreadMethod=\"reflect\" cx=\"50\" cy=\"50\" r=\"50\" "
            "gradientUnits=\"userSpaceOnUse\" fill=\"red\"/>"
            "<linearGradient id=\"a\" spreadMethod=\"repeat\"/>"
            "<linearGradient id=\"b\" spreadMethod=\"Reflect\"/>"));
    ASSERT_EQ(d.store->gradients().size(), 3u);
    const gradient& r = *d.store->find_gradient("r");
    EXPECT_EQ(r.type, 1);
    EXPECT_EQ(r.spread, smith::gradient_spread::reflect);
    EXPECT_EQ(r.attributes.size(), 5u);
    EXPECT_EQ(r.attributes.at("gradientUnits"), "userSpaceOnUse");
    EXPECT_EQ(r.attributes.count("id"), 0u);
    EXPECT_EQ(r.attributes.count("spreadMethod"), 0u);
    EXPECT_NEAR(r.focal_ratio, 1.4142136, 1e-7);  // focal point at the origin
    EXPECT_EQ(d.store->find_gradient("a")->spread, smith::gradient_spread::repeat);
    EXPECT_EQ(d.store->find_gradient("b")->spread, smith::gradient_spread::pad);
    EXPECT_EQ(d.store->find_gradient("a")->type, 0);
}

TEST(GradientElements, GradientTransformEntersTheMatrix) {
    const document d =
        read_svg(svg("<linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"100\" y2=\"0\" "
                     "gradientTransform=\"translate(10,20) scale(2)\"/>"));
    const gradient& g = *d.store->gradients()[0];
    EXPECT_EQ(g.gradient_transform.tx, 10);
    EXPECT_EQ(g.gradient_transform.sx, 2);
    EXPECT_NEAR(g.matrix.sx, 0.1220703125, 1e-12);
    EXPECT_NEAR(g.matrix.sy, 2, 1e-12);
    EXPECT_NEAR(g.matrix.tx, 110, 1e-12);
    EXPECT_NEAR(g.matrix.ty, 20, 1e-12);
}

TEST(GradientElements, ReferencesResolveByFirstIdWhateverTheOrder) {
    const document d =
        read_svg(svg("<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>"
                     "<linearGradient id=\"g\"><stop offset=\"0\"/></linearGradient>"
                     "<linearGradient id=\"g\"/>"));
    const gradient* g = d.store->find_gradient(d.store->attribute(0).fill_gradient_id);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, d.store->gradients()[0].get());
    EXPECT_EQ(g->stops.size(), 1u);
}

TEST(GradientElements, ReferenceOnlyGradientHasNoStops) {
    const document d =
        read_svg(svg("<linearGradient id=\"base\"><stop offset=\"0\"/></linearGradient>"
                     "<linearGradient id=\"ref\" xlink:href=\"#base\" x1=\"0\"/>"));
    const gradient& g = *d.store->find_gradient("ref");
    EXPECT_TRUE(g.stops.empty());
    EXPECT_EQ(g.attributes.at("xlink:href"), "#base");
}

TEST(GradientElements, LongIdsKeep63Characters) {
    const std::string id(100, 'g');
    const document d = read_svg(svg("<rect width=\"1\" height=\"1\" fill=\"url(#" + id + ")\"/>" +
                                    "<linearGradient id=\"" + id + "\"/>"));
    EXPECT_EQ(d.store->gradients()[0]->id, id.substr(0, 63));
    EXPECT_EQ(d.store->find_gradient(d.store->attribute(0).fill_gradient_id),
              d.store->gradients()[0].get());
}

TEST(GradientElements, StopOutsideAGradientFails) {
    EXPECT_EQ(read_error(svg("<stop offset=\"0\"/>")),
              "parse_gradient_stop() outside of gradient tag!\n");
}

TEST(GradientElements, NestedGradientLeavesTheOuterUnfinished) {
    testing::internal::CaptureStderr();
    const document d =
        read_svg(svg("<linearGradient id=\"outer\"><stop offset=\"1\"/><stop offset=\"0\"/>"
                     "<radialGradient id=\"inner\"><stop offset=\"0.5\"/></radialGradient>"
                     "</linearGradient>"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "path_renderer::StartGradient() - ERROR: previous gradient (outer) not finished!\n"
              "path_renderer::EndGradient() - ERROR: no gradient started!\n");
    ASSERT_EQ(d.store->gradients().size(), 2u);
    const gradient& outer = *d.store->find_gradient("outer");
    EXPECT_EQ(outer.type, 0);
    EXPECT_TRUE(outer.matrix.is_identity());
    ASSERT_EQ(outer.stops.size(), 2u);
    EXPECT_EQ(outer.stops[0].offset, 1);  // never sorted
    EXPECT_EQ(d.store->find_gradient("inner")->type, 1);

    testing::internal::CaptureStderr();
    const std::string msg = read_error(
        svg("<linearGradient><radialGradient></radialGradient><stop/></linearGradient>"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(msg, "parse_gradient_stop() outside of gradient tag!\n");
}

TEST(GradientElements, ThousandsOfStops) {
    std::string stops;
    for (int i = 0; i < 5000; ++i)
        stops += "<stop offset=\"" + std::to_string((i * 37) % 1000 / 1000.0) + "\"/>";
    const auto s = stops_of(stops);
    ASSERT_EQ(s.size(), 1000u);
    for (std::size_t i = 1; i < s.size(); ++i) EXPECT_LT(s[i - 1].offset, s[i].offset);
}

TEST(GradientElements, BadGradientTransformEndsTheParse) {
    EXPECT_EQ(read_error(svg("<linearGradient gradientTransform=\"rotate(1,2)\"/>")),
              "parse_rotate: Invalid number of arguments");
}
