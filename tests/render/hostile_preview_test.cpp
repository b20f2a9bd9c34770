// Hostile files end in a clear error or a bounded picture: huge numbers,
// pictures too large to make, and compressed data that inflates without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payload/payload.h"
#include "render/image_compare.h"
#include "render/preview.h"
#include "render/read_error.h"

namespace {

using smith::render::read_document;

const std::string setup =
    "var shape = $.createShape({});\nshape.transform.matrix3D = null;\nvar g = shape.graphics;\n";

smith::render::player_graphics drawing(const std::string& calls) {
    return std::get<smith::render::player_graphics>(read_document(setup + calls));
}

smith::render::view_options sized(int width, int height) {
    smith::render::view_options view;
    view.size = std::pair(width, height);
    return view;
}

TEST(HostilePreview, HugeCoordinatesFitNoPictureButPaintABoundedOne) {
    const auto far = drawing(
        "g.lineStyle(1e300,0xff0000, 1,true,\"none\",\"round\",\"miter\",1e300);\n"
        "g.beginFill(0x0000ff);\n"
        "g.drawPath($.toIntVector([1,2,3,2]),$.toNumberVector([0,0,1e300,5,-1e300,1e300,1e308,"
        "-1e308,10,1e300]),\"nonZero\");\n");
    EXPECT_THROW(smith::render::render_drawing(far, {}), smith::render::read_error);
    const auto picture = smith::render::render_drawing(far, sized(64, 64));
    EXPECT_EQ(picture.width(), 64);
}

TEST(HostilePreview, APictureTooLargeIsRefusedBeforeItIsMade) {
    const auto square = drawing(
        "g.beginFill(0);\n"
        "g.drawPath($.toIntVector([1,2,2]),$.toNumberVector([0,0,100000,0,100000,100000]),"
        "\"evenOdd\");\n");
    try {
        smith::render::render_drawing(square, {});
        FAIL() << "a picture of 100000 x 100000 pixels was made";
    } catch (const smith::render::read_error& e) {
        EXPECT_NE(std::string(e.what()).find("100000 pixels wide, more than 16384"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(smith::render::render_drawing(square, sized(100000, 100000)),
                 smith::render::read_error);
}

TEST(HostilePreview, ATextTooWideIsRefused) {
    std::u16string text =
        u"var fontData =\r\n{\r\n\tsz:14,\r\n\tup:17,\r\n\tut:0.5,\r\n\twh:20,\r\n\tht:21,\r\n"
        u"\tgc:1,\r\n\tac:17,\r\n\tdc:-4,\r\n\t'I':{h:1e300,c:null,p:null,k:{}}\r\n};\r\n";
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    const auto font = std::get<smith::render::font_data>(read_document(bytes));
    std::u16string missing;
    EXPECT_THROW(smith::render::render_text(font, u"II", {}, missing), smith::render::read_error);
}

// A few hundred kilobytes of zlib data that would inflate to 300 MiB.
TEST(HostilePreview, CompressedDataInflatingBeyondTheLimitIsRefused) {
    smith::payload_compressor compressor;
    const std::vector<unsigned char> zeros(1 << 20);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(compressor.add(zeros.data(), zeros.size()));
    ASSERT_TRUE(compressor.finish());
    std::string line = "var compressedGraphicsData = '";
    for (const auto& block : compressor.blocks())
        line += smith::encode_base64(block.data(), block.size());
    line += "';";
    try {
        read_document(line);
        FAIL() << "read";
    } catch (const smith::render::read_error& e) {
        EXPECT_NE(std::string(e.what()).find("inflates to more than 256 MiB"), std::string::npos)
            << e.what();
    }
}

}  // namespace
