// smith svg --form bas end to end: the output and its size, the limit that
// refuses a comment too long to post, and the faithful options it takes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

constexpr const char* kSquares =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
    "<defs><linearGradient id='g'><stop offset='0' stop-color='#000'/>"
    "<stop offset='1' stop-color='#fff'/></linearGradient></defs>"
    "<rect width='10' height='10' fill='#00a1d6' fill-opacity='0.8'/>"
    "<rect x='10.04' width='10' height='10' fill='url(#g)'/></svg>";

class SmithBas : public testing::Test {
protected:
    void SetUp() override {
        dir_ = make_temp_dir();
        write_file(dir_ + "/two squares.svg", kSquares);
    }
    void TearDown() override { fs::remove_all(dir_); }

    test_support::ProcessResult smith(std::vector<std::string> args) {
        args.insert(args.begin(), {SMITH_BIN, "svg", "--form", "bas"});
        return run_process(args, "", {}, dir_);
    }

    std::string dir_;
};

TEST_F(SmithBas, WritesBesideTheInputAndSaysItsSize) {
    const auto result = smith({"two squares.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::string bas = read_file(dir_ + "/two squares.txt");
    EXPECT_EQ(bas,
              "def text two_squares {content=\" \"}\n"
              "def path two_squares1 {d=\"M0 0H100V100H0\" viewBox=\"0 0 200 100\" width=100% "
              "fillColor=0xa1d6 fillAlpha=0.8 zIndex=1 parent=\"two_squares\"}\n"
              "def path two_squares2 {d=\"M100 0H200V100H100\" viewBox=\"0 0 200 100\" "
              "width=100% fillColor=0x808080 zIndex=2 parent=\"two_squares\"}\n");
    EXPECT_EQ(result.err,
              "two squares.svg: not converted: 1 gradient\n"
              "two squares.svg: " +
                  std::to_string(bas.size()) + " characters of BAS\n");
}

TEST_F(SmithBas, TakesTheFaithfulOptionsWithoutFaithful) {
    const auto result =
        smith({"--tolerance", "1", "--scale", "2", "--name", "sq", "-o", "-", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_NE(result.out.find("def path sq1 {d=\"M0 0H20V20H0\" viewBox=\"0 0 40 20\""),
              std::string::npos)
        << result.out;
}

TEST_F(SmithBas, MaxSizeRefusesALongerTextAndWritesNothing) {
    write_file(dir_ + "/two squares.txt", "kept");
    const auto result = smith({"--max-size", "100", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("two squares.svg: the BAS text would be 301 characters, more than "
                              "--max-size 100"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(read_file(dir_ + "/two squares.txt"), "kept");
    EXPECT_EQ(smith({"--max-size", "301", "two squares.svg"}).exit_status, 0);
}

TEST_F(SmithBas, StrictFailsAFileWithAGradient) {
    const auto result = smith({"--strict", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(fs::exists(dir_ + "/two squares.txt"));
}

}  // namespace
