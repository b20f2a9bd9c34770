#include <gtest/gtest.h>

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "store_dump.h"
#include "svg/exception.h"
#include "svg/path_store.h"
#include "svg/path_tokenizer.h"
#include "svg_document.h"

using smith::svg::path_store;
using smith::svg::path_tokenizer;
using svg_test::entries;
using svg_test::entry;
using svg_test::error_of;

namespace {

constexpr unsigned move = 1, line = 2, c3 = 3, c4 = 4, close_poly = 0x4F;

struct token {
    char cmd;
    double number;
    bool operator==(const token&) const = default;
};

std::ostream& operator<<(std::ostream& os, const token& t) {
    return os << "{'" << (t.cmd ? t.cmd : '0') << "', " << t.number << "}";
}

std::vector<token> tokens_of(const char* text) {
    path_tokenizer tok;
    tok.set_path_str(text);
    std::vector<token> out;
    while (tok.next()) out.push_back({tok.last_command(), tok.last_number()});
    return out;
}

// Runs path data on a fresh store inside one path.
std::vector<entry> path_entries(const char* d) {
    path_store store;
    path_tokenizer tok;
    tok.set_path_str(d);
    store.begin_path();
    store.parse_path(tok);
    store.end_path();
    return entries(store);
}

std::string path_error(const char* d) {
    return error_of([&] { path_entries(d); });
}

}  // namespace

TEST(PathTokenizer, NoTextGivesNoToken) {
    path_tokenizer tok;
    EXPECT_FALSE(tok.next());
    EXPECT_EQ(tok.last_command(), 0);
    EXPECT_EQ(tok.last_number(), 0.0);
}

struct tokenizer_case {
    const char* text;
    std::vector<token> tokens;
};

class PathTokenizerCases : public testing::TestWithParam<tokenizer_case> {};

TEST_P(PathTokenizerCases, CutsTextIntoTokens) {
    EXPECT_EQ(tokens_of(GetParam().text), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, PathTokenizerCases,
                         testing::Values(tokenizer_case{"", {}}, tokenizer_case{" ,\t\n\r", {}},
                                         tokenizer_case{"M10,20", {{'M', 10}, {'M', 20}}},
                                         // Numbers end where their syntax ends.
                                         tokenizer_case{"10-5", {{0, 10}, {0, -5}}},
                                         tokenizer_case{".5.5", {{0, 0.5}, {0, 0.5}}},
                                         tokenizer_case{"1e-5 2E+2", {{0, 0.00001}, {0, 200}}},
                                         tokenizer_case{"+3", {{0, 3}}},
                                         // A command letter before another gets the number 0 and
                                         // the next letter is the next token.
                                         tokenizer_case{"M Z", {{'M', 0}, {'Z', 0}}},
                                         // A command at the very end keeps the previous number.
                                         tokenizer_case{"L 4 Z", {{'L', 4}, {'Z', 4}}},
                                         tokenizer_case{"0. 5.", {{0, 0}, {0, 5}}}));

TEST(PathTokenizer, LongNumbersConvert) {
    const std::string digits = "0." + std::string(400, '3');
    const auto t = tokens_of(digits.c_str());
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].number, 1.0 / 3, 1e-15);
    const std::string tiny = "1e-999";
    EXPECT_EQ(tokens_of(tiny.c_str()), (std::vector<token>{{0, 0}}));
}

// Every number the tokenizer reads, by whichever route, is the value strtod
// gives in the C locale: plain drawing numbers, ones with many digits, signs,
// leading zeros and exponents.
TEST(PathTokenizer, NumbersReadAsStrtodReadsThem) {
    locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c_locale, static_cast<locale_t>(nullptr));
    std::mt19937_64 random(20261214);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 3 == 0 ? "-" : "";
        text += digits(static_cast<int>(random() % 12));
        if (random() % 4 != 0) text += "." + digits(static_cast<int>(random() % 25));
        if (text.find_first_of("0123456789") == std::string::npos) text += "7";
        if (random() % 10 == 0) text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
        const auto t = tokens_of(text.c_str());
        ASSERT_EQ(t.size(), 1u) << text;
        const double expected = strtod_l(text.c_str(), nullptr, c_locale);
        EXPECT_EQ(std::signbit(t[0].number), std::signbit(expected)) << text;
        EXPECT_EQ(t[0].number, expected) << text;
    }
    freelocale(c_locale);
}

// Each of these would either be taken by strtod as something that is not a
// plain decimal number, or convert nothing and leave the reader stuck.
struct bad_token_case {
    const char* text;
    const char* message;
};

class PathTokenizerBadInput : public testing::TestWithParam<bad_token_case> {};

TEST_P(PathTokenizerBadInput, FailsWithAClearMessage) {
    EXPECT_EQ(error_of([&] { tokens_of(GetParam().text); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathTokenizerBadInput,
    testing::Values(bad_token_case{"M 1 2 # 3", "path_tokenizer::next : Invalid Character #"},
                    bad_token_case{"inf", "path_tokenizer::next : Invalid Character i"},
                    bad_token_case{"nan", "path_tokenizer::next : Invalid Character n"},
                    bad_token_case{"-inf", "path_tokenizer::next : Invalid number: -inf"},
                    bad_token_case{"0x10", "path_tokenizer::next : Invalid Character x"},
                    bad_token_case{"1e999", "path_tokenizer::next : Number out of range: 1e999"},
                    bad_token_case{"-1e999", "path_tokenizer::next : Number out of range: -1e999"},
                    bad_token_case{".", "path_tokenizer::next : Invalid number: ."},
                    bad_token_case{"-", "path_tokenizer::next : Invalid number: -"},
                    bad_token_case{"+", "path_tokenizer::next : Invalid number: +"},
                    bad_token_case{"e", "path_tokenizer::next : Invalid number: e"},
                    bad_token_case{"M -.e", "path_tokenizer::next : Invalid number: -.e"},
                    // The exponent letter left after a number.
                    bad_token_case{"1e", "path_tokenizer::next : Invalid number: e"},
                    bad_token_case{"\xc3\xa9", "path_tokenizer::next : Invalid Character \xc3"}));

TEST(PathTokenizer, OverlongNumberIsOutOfRange) {
    const std::string digits(400, '9');
    EXPECT_EQ(error_of([&] { tokens_of(digits.c_str()); }),
              "path_tokenizer::next : Number out of range: " + digits.substr(0, 32));
}

TEST(PathTokenizer, ArgumentOfACommand) {
    path_tokenizer tok;
    tok.set_path_str("L 1 2 M");
    ASSERT_TRUE(tok.next());
    EXPECT_EQ(tok.next('L'), 2);
    EXPECT_EQ(error_of([&] { tok.next('L'); }), "parse_path: Command L: bad or missing parameters");
    EXPECT_EQ(error_of([&] { tok.next('M'); }), "parse_path: Unexpected end of path");
}

struct path_case {
    const char* d;
    std::vector<entry> entries;
};

class ParsePath : public testing::TestWithParam<path_case> {};

TEST_P(ParsePath, GivesTheVertices) {
    EXPECT_EQ(path_entries(GetParam().d), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParsePath,
    testing::Values(
        path_case{"M10,20L30,40", {{move, 10, 20}, {line, 30, 40}}},
        // Implicit repetition: pairs after a move are lines.
        path_case{"m 10 20 30 40", {{move, 10, 20}, {line, 40, 60}}},
        path_case{"M 1 2 M 3 4", {{move, 1, 2}, {line, 3, 4}}},
        path_case{"M 1 2 3 4 5 6", {{move, 1, 2}, {line, 3, 4}, {line, 5, 6}}},
        path_case{"M0 0 L 1 1 2 2", {{move, 0, 0}, {line, 1, 1}, {line, 2, 2}}},
        // Z leaves a move_to at the last vertex; relative commands go on from it.
        path_case{"M0 0 L10 0 L10 10 Z l 5 0",
                  {{move, 0, 0},
                   {line, 10, 0},
                   {line, 10, 10},
                   {close_poly, 0, 0},
                   {move, 10, 10},
                   {line, 15, 10}}},
        path_case{"M0 0 H10 V10 H0 Z",
                  {{move, 0, 0},
                   {line, 10, 0},
                   {line, 10, 10},
                   {line, 0, 10},
                   {close_poly, 0, 0},
                   {move, 0, 10}}},
        path_case{"M0 0 h10 v10 h-10 z",
                  {{move, 0, 0},
                   {line, 10, 0},
                   {line, 10, 10},
                   {line, 0, 10},
                   {close_poly, 0, 0},
                   {move, 0, 10}}},
        // An M after Z moves.
        path_case{"M0 0 L1 0 Z M 5 5",
                  {{move, 0, 0}, {line, 1, 0}, {close_poly, 0, 0}, {move, 1, 0}, {move, 5, 5}}},
        path_case{"Z", {{move, 0, 0}}},
        path_case{"M0 0 Q 10 10 20 0 T 40 0",
                  {{move, 0, 0}, {c3, 10, 10}, {c3, 20, 0}, {c3, 30, -10}, {c3, 40, 0}}},
        path_case{"M0 0 q 10 10 20 0 t 20 0",
                  {{move, 0, 0}, {c3, 10, 10}, {c3, 20, 0}, {c3, 30, -10}, {c3, 40, 0}}},
        path_case{"M0 0 C 0 10 10 10 10 0 S 20 -10 20 0",
                  {{move, 0, 0},
                   {c4, 0, 10},
                   {c4, 10, 10},
                   {c4, 10, 0},
                   {c4, 10, -10},
                   {c4, 20, -10},
                   {c4, 20, 0}}},
        path_case{"M1 1 c 0 10 10 10 10 0 s 10 -10 10 0",
                  {{move, 1, 1},
                   {c4, 1, 11},
                   {c4, 11, 11},
                   {c4, 11, 1},
                   {c4, 11, -9},
                   {c4, 21, -9},
                   {c4, 21, 1}}},
        path_case{"M0 0 A 0 10 0 0 1 20 0", {{move, 0, 0}, {line, 20, 0}}},
        path_case{"M5 5 a 0 0 0 0 1 20 0", {{move, 5, 5}, {line, 25, 5}}},
        // An arc from the end point to itself adds nothing.
        path_case{"M5 5 A 3 3 0 0 1 5 5", {{move, 5, 5}}},
        // A path without vertices ends with its own stop entry.
        path_case{"", {{0, 0, 0}}}));

class HalfCircleArc : public testing::TestWithParam<const char*> {};

TEST_P(HalfCircleArc, IsTwoCubics) {
    const auto e = path_entries(GetParam());
    ASSERT_EQ(e.size(), 7u);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(e[i].cmd, c4);
    EXPECT_NEAR(e[3].x, 10, 1e-9);
    EXPECT_NEAR(std::fabs(e[3].y), 10, 1e-9);
    EXPECT_NEAR(e[6].x, 20, 1e-9);
    EXPECT_NEAR(e[6].y, 0, 1e-9);
}

// The end point given absolute and relative.
INSTANTIATE_TEST_SUITE_P(ParsePath, HalfCircleArc,
                         testing::Values("M0 0 A 10 10 0 0 1 20 0", "M0 0 a 10 10 0 0 1 20 0"));

TEST(ParsePath, ArcFlagsWrittenTogetherShiftTheArguments) {
    // "11" is one flag; the end point then lacks its y.
    EXPECT_EQ(path_error("M0 0 A 10 10 0 11 20 0"), "parse_path: Unexpected end of path");
}

struct path_error_case {
    const char* d;
    const char* message;
};

class ParsePathErrors : public testing::TestWithParam<path_error_case> {};

TEST_P(ParsePathErrors, FailWithTheirMessage) {
    EXPECT_EQ(path_error(GetParam().d), GetParam().message) << GetParam().d;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParsePathErrors,
    testing::Values(
        path_error_case{"M 1 2 L", "parse_path: Unexpected end of path"},
        path_error_case{"M 1", "parse_path: Unexpected end of path"},
        path_error_case{"M 1 2 L 3 M", "parse_path: Command L: bad or missing parameters"},
        path_error_case{"M 1 2 # 3", "path_tokenizer::next : Invalid Character #"},
        path_error_case{"M 1 2 F 3", "parse_path: Invalid Command F"},
        path_error_case{"M 1 2 p", "parse_path: Invalid Command p"},
        path_error_case{"M 1 2 L 3 inf", "path_tokenizer::next : Invalid Character i"},
        path_error_case{"M 1 2 L 3 1e400", "path_tokenizer::next : Number out of range: 1e400"},
        path_error_case{"M 0x10 0", "path_tokenizer::next : Invalid Character x"},
        path_error_case{"M .", "path_tokenizer::next : Invalid number: ."}));
