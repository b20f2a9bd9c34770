// smith svg --faithful end to end: options, the not-converted line, --strict.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

constexpr const char* kDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 2 1'>"
    "<image href='t.png' width='1' height='1'/><rect width='1' height='1' fill='red'/></svg>";

class SmithFaithful : public testing::Test {
protected:
    void SetUp() override {
        dir_ = make_temp_dir();
        write_file(dir_ + "/d.svg", kDrawing);
    }
    void TearDown() override { fs::remove_all(dir_); }

    test_support::ProcessResult smith(std::vector<std::string> args) {
        args.insert(args.begin(), {SMITH_BIN, "svg"});
        return run_process(args, "", {}, dir_);
    }

    std::string dir_;
};

TEST_F(SmithFaithful, DrawsInOutputPixelsAndSaysWhatItLeftOut) {
    const auto result = smith({"--faithful", "d.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "d.svg: not converted: 1 image\n");
    EXPECT_EQ(read_file(dir_ + "/d.txt"),
              "var shape = $.createShape({});\r\nshape.transform.matrix3D = null;\r\n"
              "var g = shape.graphics;\r\ng.beginFill(0xff0000);\r\n"
              "g.drawPath($.toIntVector([1,2,2,2,2]),$.toNumberVector([0,0,10,0,10,10,0,10,0,0]),"
              "\"nonZero\");\r\ng.endFill();\r\n");
}

TEST_F(SmithFaithful, SizeAndScaleFitTheDrawing) {
    auto result = smith({"--faithful", "--size", "40x40", "-o", "-", "d.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_NE(result.out.find("[0,0,20,0,20,20,0,20,0,0]"), std::string::npos) << result.out;
    result = smith({"--faithful", "--scale", "0.5", "--form", "compressed", "-o", "-", "d.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("var compressedGraphicsData = '", 0), 0u);
}

TEST_F(SmithFaithful, StrictFailsTheFileAndWritesNothing) {
    const auto result = smith({"--faithful", "--strict", "d.svg"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "d.svg: not converted: 1 image\n");
    EXPECT_FALSE(fs::exists(dir_ + "/d.txt"));
}

// --language sets what systemLanguage is matched against: "de-AT" takes
// the German rectangle, English the last one.
TEST_F(SmithFaithful, LanguageChoosesTheSwitchBranch) {
    write_file(dir_ + "/s.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><switch>"
               "<rect width='3' height='3' systemLanguage='de'/><rect width='4' height='4'/>"
               "</switch></svg>");
    auto result = smith({"--faithful", "--language", "de-AT", "-o", "-", "s.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_NE(result.out.find("[0,0,3,0,3,3,0,3,0,0]"), std::string::npos) << result.out;
    result = smith({"--faithful", "-o", "-", "s.svg"});
    EXPECT_NE(result.out.find("[0,0,4,0,4,4,0,4,0,0]"), std::string::npos) << result.out;
}

// Text is set in the installed fonts; a family that is not installed is
// said with the one that set it, and does not fail a strict conversion.
TEST_F(SmithFaithful, SetsTextAndSaysASubstitutedFamily) {
    write_file(dir_ + "/t.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
               "<text y='15' font-family='SimHei'>\xe4\xb8\xad</text></svg>");
    const auto result = smith({"--faithful", "--strict", "-o", "-", "t.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err.rfind("t.svg: text: 'SimHei' set in ", 0), 0u) << result.err;
    EXPECT_NE(result.out.find("drawPath"), std::string::npos);
}

TEST_F(SmithFaithful, FontMapsAndFontFoldersAnswerTheirFamilies) {
    write_file(dir_ + "/t.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
               "<text y='15' font-family='SimHei'>\xe4\xb8\xad</text></svg>");
    const std::string zen_hei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    auto mapped = smith({"--faithful", "--font-map", "simhei=" + zen_hei, "-o", "-", "t.svg"});
    EXPECT_EQ(mapped.exit_status, 0) << mapped.err;
    EXPECT_EQ(mapped.err, "");
    fs::create_directory(dir_ + "/fonts");
    fs::copy_file(zen_hei, dir_ + "/fonts/zenhei.ttc");
    write_file(dir_ + "/z.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
               "<text y='15' font-family='WenQuanYi Zen Hei'>\xe4\xb8\xad</text></svg>");
    const auto from_dir = smith({"--faithful", "--font-dir", "fonts", "-o", "-", "z.svg"});
    EXPECT_EQ(from_dir.exit_status, 0) << from_dir.err;
    EXPECT_EQ(from_dir.err, "");
    EXPECT_NE(from_dir.out.find("drawPath"), std::string::npos);
}

TEST_F(SmithFaithful, UnreadableDocumentsFail) {
    write_file(dir_ + "/bad.svg", "<svg><g></svg>");
    const auto result = smith({"--faithful", "bad.svg"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("bad.svg: not XML: mismatched tag at line 1"), std::string::npos)
        << result.err;
}

TEST_F(SmithFaithful, OptionErrors) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--tolerance", "0.1", "d.svg"},
          {"--strict", "d.svg"},
          {"--faithful", "--tolerance", "-1", "d.svg"},
          {"--faithful", "--size", "40", "d.svg"},
          {"--faithful", "--scale", "x", "d.svg"},
          {"--faithful", "--scale"},
          {"--faithful", "--language", "en US", "d.svg"},
          {"--language", "de", "d.svg"},
          {"--faithful", "--font-map", "SimHei", "d.svg"},
          {"--faithful", "--font-map", "=a.ttf", "d.svg"},
          {"--font-dir", "fonts", "d.svg"}}) {
        EXPECT_EQ(smith(args).exit_status, 2) << args[0] << " " << args[1];
    }
}

}  // namespace
