// Previews compared with reviewed pictures in tests/render/golden/. When the
// renderer changes on purpose, SMITH_UPDATE_GOLDEN=1 writes them anew; the
// changed PNG files are then reviewed like code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "canvas/png_codec.h"
#include "font_data/font_exporter.h"
#include "render/conversions.h"
#include "render/image_compare.h"

namespace {

std::filesystem::path golden_path(const std::string& name) {
    return std::filesystem::path(SMITH_SOURCE_DIR) / "tests/render/golden" / (name + ".png");
}

// Another compiler or optimisation may round a few pixels one level apart.
constexpr int tolerance = 2;

void expect_golden(const smith::render::image& picture, const std::string& name) {
    const std::filesystem::path path = golden_path(name);
    if (const char* update = std::getenv("SMITH_UPDATE_GOLDEN"); update && *update == '1') {
        const std::vector<unsigned char> png = smith::render::encode_png(picture);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing; SMITH_UPDATE_GOLDEN=1 writes it";
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    const auto expected = smith::render::decode_png(png);
    const auto d = smith::testing::compare(picture, expected, tolerance);
    EXPECT_TRUE(d.same_size && d.pixels_over == 0)
        << name << ": " << smith::testing::describe(d)
        << " (if the change is meant, run with SMITH_UPDATE_GOLDEN=1 and review the PNG)";
}

class GoldenDrawing : public testing::TestWithParam<const char*> {};

TEST_P(GoldenDrawing, LooksAsReviewed) {
    const std::string svg = std::string(SMITH_SOURCE_DIR) + "/examples/" + GetParam() + ".svg";
    const auto drawing = std::get<smith::render::player_graphics>(smith::render::read_document(
        smith::testing::converted(svg, smith::ShapeScriptForm::script)));
    smith::render::view_options view;
    view.scale = 2;
    view.background = agg::rgba8(255, 255, 255, 255);
    expect_golden(smith::render::render_drawing(drawing, view), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenDrawing, testing::Values("drawing", "stroked", "triangle"),
                         [](const auto& info) { return std::string(info.param); });

TEST(GoldenText, LooksAsReviewed) {
    smith::FontSource font;
    ASSERT_TRUE(font.loadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    font.setSize(24);
    smith::FontExportOptions options;
    options.kerning = true;
    const std::u16string chars = u"AVAWAT Typography, 0123";
    std::u16string text;
    ASSERT_TRUE(smith::FontExporter().writeFontData(chars, font, text, options));
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    const auto data = std::get<smith::render::font_data>(smith::render::read_document(bytes));
    smith::render::view_options view;
    view.background = agg::rgba8(255, 255, 255, 255);
    std::u16string missing;
    expect_golden(smith::render::render_text(data, chars, view, missing), "text");
    EXPECT_TRUE(missing.empty());
}

}  // namespace
