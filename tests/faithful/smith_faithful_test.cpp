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
    "<text>t</text><rect width='1' height='1' fill='red'/></svg>";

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
    EXPECT_EQ(result.err, "d.svg: not converted: 1 text\n");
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
    EXPECT_EQ(result.err, "d.svg: not converted: 1 text\n");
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
          {"--language", "de", "d.svg"}}) {
        EXPECT_EQ(smith(args).exit_status, 2) << args[0] << " " << args[1];
    }
}

}  // namespace
