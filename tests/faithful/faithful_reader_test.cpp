#include "faithful/faithful_reader.h"

#include <gtest/gtest.h>

#include "faithful/faithful_support.h"

namespace smith::testing {
namespace {

TEST(FaithfulReader, SmokeTriangle) {
    const std::string out = statements_of(svg_document(
        "<path d='M0 0 L100 0 L50 80 Z' fill='red'/>"));
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace smith::testing
