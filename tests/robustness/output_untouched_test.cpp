// A conversion that fails on hostile input leaves an earlier output file of
// the same name untouched, and no partial or temporary file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(OutputUntouched, smith_svg_over_an_earlier_output_with_a_drawing_too_large) {
    const std::string dir = test_support::make_temp_dir();
    // Nested entities: 10,000 rounded rectangles of 100,000 vertices each.
    std::string dtd = "<!DOCTYPE svg [<!ENTITY r \"<rect width='1e9' height='1e9' rx='5e8'/>\">";
    const char* names[] = {"r", "a", "b", "c", "d"};
    for (int i = 1; i < 5; ++i) {
        dtd += std::string("<!ENTITY ") + names[i] + " \"";
        for (int k = 0; k < 10; ++k) dtd += std::string("&") + names[i - 1] + ";";
        dtd += "\">";
    }
    test_support::write_file(dir + "/huge.svg", dtd + "]><svg>&d;</svg>");
    test_support::write_file(dir + "/huge.txt", "earlier");

    const auto result = test_support::run_process({SMITH_BIN, "svg", "huge.svg"}, "", {}, dir);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err,
              "smith svg: huge.svg: end_path : Drawing too large: more than 4194304 vertices\n");
    EXPECT_EQ(test_support::read_file(dir + "/huge.txt"), "earlier");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"huge.svg", "huge.txt"}));
    fs::remove_all(dir);
}

}  // namespace
