// smith svg end to end: forms, output places, errors and exit codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"
#include "triangle.h"

namespace {

namespace fs = std::filesystem;
using test_drawings::kTriangle;
using test_drawings::kTriangleStatements;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

const std::string kScript = std::string(
                                "var shape = $.createShape({});\r\n"
                                "shape.transform.matrix3D = null;\r\n"
                                "var g = shape.graphics;\r\n") +
                            kTriangleStatements;

class SmithSvg : public testing::Test {
protected:
    void SetUp() override {
        dir_ = make_temp_dir();
        write_file(dir_ + "/tri.angle.svg", kTriangle);
        write_file(dir_ + "/broken.svg", "<svg><path d=\"M 1 2 L\"/></svg>");
    }
    void TearDown() override { fs::remove_all(dir_); }

    test_support::ProcessResult smith(std::vector<std::string> args) {
        args.insert(args.begin(), {SMITH_BIN, "svg"});
        return run_process(args, "", {}, dir_);
    }

    std::string dir_;
};

TEST_F(SmithSvg, ScriptIsTheDefaultFormBesideTheInput) {
    const auto result = smith({"tri.angle.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(read_file(dir_ + "/tri.angle.txt"), kScript);
}

TEST_F(SmithSvg, FunctionFormIsWhatSketchsmithWrites) {
    const auto result = smith({"--form", "function", "-o", "-", "tri.angle.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    std::string body;
    for (std::size_t start = 0; start < std::string(kTriangleStatements).size();) {
        const std::size_t end = std::string(kTriangleStatements).find('\n', start) + 1;
        body += "\t" + std::string(kTriangleStatements).substr(start, end - start);
        start = end;
    }
    EXPECT_EQ(result.out,
              "function drawShape(g)\r\n{\r\n" + body +
                  "}\r\nvar shape = $.createShape({});\r\ndrawShape(shape.graphics);\r\n");
}

TEST_F(SmithSvg, CompressedFormIsOneLine) {
    const auto result = smith({"--form", "compressed", "-o", "-", "tri.angle.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    ASSERT_GE(result.out.size(), 2u);
    EXPECT_EQ(result.out.rfind("\r\n"), result.out.size() - 2);
    EXPECT_EQ(result.out.find("\r\n"), result.out.size() - 2);
}

TEST_F(SmithSvg, OutputFolderAndOutputFile) {
    fs::create_directory(dir_ + "/out");
    EXPECT_EQ(smith({"-o", "out", "tri.angle.svg"}).exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/out/tri.angle.txt"), kScript);

    EXPECT_EQ(smith({"-o", "named.js", "tri.angle.svg"}).exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/named.js"), kScript);
}

// The rule Sketchsmith follows: a backslash ends a folder name, and a name
// that is only an extension leaves an empty stem.
TEST_F(SmithSvg, NamesItsOutputsByTheSketchsmithRule) {
    write_file(dir_ + "/my.art\\logo", kTriangle);
    write_file(dir_ + "/.svg", kTriangle);
    EXPECT_EQ(smith({"my.art\\logo", ".svg"}).exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/my.art\\logo.txt"), kScript);
    EXPECT_EQ(read_file(dir_ + "/.txt"), kScript);

    fs::create_directory(dir_ + "/out");
    EXPECT_EQ(smith({"-o", "out", "my.art\\logo"}).exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/out/logo.txt"), kScript);
}

TEST_F(SmithSvg, AReaderErrorNamesTheFileAndTheOthersStillConvert) {
    const auto result = smith({"broken.svg", "tri.angle.svg"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "smith svg: broken.svg: parse_path: Unexpected end of path\n");
    EXPECT_FALSE(fs::exists(dir_ + "/broken.txt"));
    EXPECT_EQ(read_file(dir_ + "/tri.angle.txt"), kScript);
}

TEST_F(SmithSvg, AFailedConversionLeavesAnEarlierOutputUntouched) {
    write_file(dir_ + "/broken.txt", "earlier");
    EXPECT_EQ(smith({"broken.svg"}).exit_status, 1);
    EXPECT_EQ(read_file(dir_ + "/broken.txt"), "earlier");
}

struct UsageCase {
    std::vector<std::string> args;
    int status;
};

class SmithSvgUsage : public SmithSvg, public testing::WithParamInterface<UsageCase> {};

TEST_P(SmithSvgUsage, ExitStatus) {
    const auto result = smith(GetParam().args);
    EXPECT_EQ(result.exit_status, GetParam().status) << result.err;
    if (GetParam().status == 2) {
        EXPECT_NE(result.err.find("usage: smith svg"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SmithSvgUsage,
    testing::Values(UsageCase{{}, 2}, UsageCase{{"--form", "png", "tri.angle.svg"}, 2},
                    UsageCase{{"--form"}, 2}, UsageCase{{"--frobnicate", "tri.angle.svg"}, 2},
                    UsageCase{{"-o", "one.txt", "tri.angle.svg", "broken.svg"}, 2},
                    UsageCase{{"--help"}, 0}, UsageCase{{"missing.svg"}, 1}));

}  // namespace
