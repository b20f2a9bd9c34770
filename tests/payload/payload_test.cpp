#include "payload/payload.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "payload/payload_decoding.h"

namespace {

struct Base64Case {
    std::string bytes;
    const char* standard;
    const char* url_safe;
};

class Base64 : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64, EncodesPaddedInBothAlphabets) {
    const auto& c = GetParam();
    EXPECT_EQ(smith::encode_base64(c.bytes.data(), c.bytes.size()), c.standard);
    EXPECT_EQ(smith::encode_base64url(c.bytes.data(), c.bytes.size()), c.url_safe);
    const auto decoded = smith::testing::decode_base64(c.standard);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes);
}

TEST_P(Base64, DecodesEachAlphabetBack) {
    const auto& c = GetParam();
    const auto standard = smith::decode_base64(c.standard);
    const auto url_safe = smith::decode_base64url(c.url_safe);
    ASSERT_TRUE(standard && url_safe);
    EXPECT_EQ(std::string(standard->begin(), standard->end()), c.bytes);
    EXPECT_EQ(std::string(url_safe->begin(), url_safe->end()), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Base64,
    testing::Values(Base64Case{"", "", ""}, Base64Case{"a", "YQ==", "YQ=="},
                    Base64Case{"ab", "YWI=", "YWI="}, Base64Case{"abc", "YWJj", "YWJj"},
                    Base64Case{"abcd", "YWJjZA==", "YWJjZA=="},
                    // the two characters where the alphabets differ, padding kept
                    Base64Case{"\xFB\xFF", "+/8=", "-_8="},
                    Base64Case{std::string("\0\0\0", 3), "AAAA", "AAAA"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Base64, DecodingRefusesWhatIsNotPaddedBase64OfItsAlphabet) {
    for (const char* text : {"YQ=", "YQ", "Y===", "YQ==YQ==", "Y=Q=", "YQ=A", "YW J", "YWJ\n"})
        EXPECT_FALSE(smith::decode_base64(text)) << text;
    EXPECT_FALSE(smith::decode_base64("-_8=")) << "the URL-safe characters";
    EXPECT_FALSE(smith::decode_base64url("+/8=")) << "the standard characters";
}

TEST(Base64, NullInputGivesEmptyText) {
    EXPECT_EQ(smith::encode_base64(nullptr, 3), "");
    EXPECT_EQ(smith::encode_base64url(nullptr, 3), "");
}

TEST(CompressPayload, WritesAZlibStreamAtBestCompression) {
    std::string input;
    for (int i = 0; i < 5000; ++i) input += static_cast<char>(i * 7 % 251);
    std::vector<unsigned char> compressed;
    ASSERT_EQ(smith::compress_payload(input.data(), input.size(), compressed), Z_OK);
    ASSERT_GE(compressed.size(), 2u);
    EXPECT_EQ(compressed[0], 0x78);
    EXPECT_EQ(compressed[1], 0xDA);
    EXPECT_EQ(smith::encode_base64(compressed.data(), compressed.size()).substr(0, 2), "eN");
    const auto inflated = smith::testing::inflate_payload(compressed);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(std::string(inflated->begin(), inflated->end()), input);
}

TEST(CompressPayload, EmptyInputStillMakesAStream) {
    std::vector<unsigned char> compressed;
    ASSERT_EQ(smith::compress_payload("", 0, compressed), Z_OK);
    const auto inflated = smith::testing::inflate_payload(compressed);
    ASSERT_TRUE(inflated);
    EXPECT_TRUE(inflated->empty());
}

// 400,000 bytes that compress into several blocks: mostly three letters, every
// seventh from the whole alphabet.
const std::string& long_input() {
    static const std::string input = [] {
        std::string text;
        std::uint32_t state = 1;
        for (int i = 0; i < 400000; ++i) {
            state = state * 1103515245u + 12345u;
            text += static_cast<char>('a' + (state >> 16) % (i % 7 == 0 ? 26 : 3));
        }
        return text;
    }();
    return input;
}

// The whole input as a length, or as a piece size: all of it in one piece.
constexpr std::size_t kWhole = SIZE_MAX;

// Fed in pieces of any size, the compressor gives compress_payload's bytes, in
// blocks that each encode to Base64 on their own.
class PayloadCompressor : public testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(PayloadCompressor, PiecesGiveTheStreamOfTheWholeInput) {
    const std::string& input = long_input();
    const std::size_t length =
        std::get<0>(GetParam()) == kWhole ? input.size() : std::get<0>(GetParam());
    const std::size_t piece =
        std::get<1>(GetParam()) == kWhole ? length + 1 : std::get<1>(GetParam());
    std::vector<unsigned char> whole;
    ASSERT_EQ(smith::compress_payload(input.data(), length, whole), Z_OK);
    smith::payload_compressor compressor;
    for (std::size_t at = 0; at < length; at += piece)
        ASSERT_TRUE(compressor.add(input.data() + at, std::min(piece, length - at)));
    ASSERT_TRUE(compressor.finish());
    std::vector<unsigned char> joined;
    std::string base64;
    for (const auto& block : compressor.blocks()) {
        joined.insert(joined.end(), block.begin(), block.end());
        base64 += smith::encode_base64(block.data(), block.size());
    }
    EXPECT_EQ(joined, whole);
    EXPECT_EQ(base64, smith::encode_base64(whole.data(), whole.size()));
}

// Empty, short and long inputs, each in small pieces, in pieces larger than an
// output block and whole.
INSTANTIATE_TEST_SUITE_P(LengthsAndPieces, PayloadCompressor,
                         testing::Combine(testing::Values(std::size_t(0), std::size_t(5), kWhole),
                                          testing::Values(std::size_t(1000), std::size_t(65536),
                                                          kWhole)));

// A zlib stream and how inflate_payload takes it, with the limit given.
struct InflateCase {
    const char* name;
    std::vector<unsigned char> stream;
    std::size_t limit;
    smith::inflate_status status;
};

class InflatePayload : public testing::TestWithParam<InflateCase> {};

std::vector<unsigned char> compressed(const std::string& text) {
    std::vector<unsigned char> out;
    smith::compress_payload(text.data(), text.size(), out);
    return out;
}

TEST_P(InflatePayload, GivesTheBytesOnlyForACompleteStreamWithinTheLimit) {
    const InflateCase& c = GetParam();
    std::vector<unsigned char> out{1, 2, 3};
    EXPECT_EQ(smith::inflate_payload(c.stream.data(), c.stream.size(), c.limit, out), c.status);
    if (c.status == smith::inflate_status::ok)
        EXPECT_EQ(std::string(out.begin(), out.end()), std::string(c.limit, 'z'));
    else
        EXPECT_TRUE(out.empty());
}

std::vector<unsigned char> cut(std::vector<unsigned char> bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

std::vector<unsigned char> with_tail(std::vector<unsigned char> bytes) {
    bytes.push_back(0);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, InflatePayload,
    testing::Values(InflateCase{"Whole", compressed(std::string(70000, 'z')), 70000,
                                smith::inflate_status::ok},
                    InflateCase{"Empty", compressed(""), 0, smith::inflate_status::ok},
                    InflateCase{"CutShort", cut(compressed(std::string(70000, 'z')), 5), 70000,
                                smith::inflate_status::malformed},
                    InflateCase{"BytesAfterTheEnd", with_tail(compressed(std::string(10, 'z'))), 10,
                                smith::inflate_status::malformed},
                    InflateCase{"NotZlib", {1, 2, 3, 4}, 10, smith::inflate_status::malformed},
                    // 8 MiB of one letter is a few kilobytes of stream
                    InflateCase{"BeyondTheLimit", compressed(std::string(8 << 20, 'z')), 1 << 20,
                                smith::inflate_status::too_large}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
    std::size_t length;
    std::vector<std::size_t> line_feeds;  // positions in the wrapped text
};

class WrapPayloadLines : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapPayloadLines, BreaksAfterEveryFull4096Characters) {
    std::u16string text;
    for (std::size_t i = 0; i < GetParam().length; ++i) text += char16_t('A' + i % 26);
    const std::u16string wrapped = smith::wrap_payload_lines(text);

    std::vector<std::size_t> feeds;
    std::u16string rejoined;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        if (wrapped[i] == u'\n')
            feeds.push_back(i);
        else
            rejoined += wrapped[i];
    }
    EXPECT_EQ(feeds, GetParam().line_feeds);
    EXPECT_EQ(rejoined, text);

    const std::string narrow(text.begin(), text.end());
    const std::string narrow_wrapped = smith::wrap_payload_lines(narrow);
    EXPECT_EQ(std::u16string(narrow_wrapped.begin(), narrow_wrapped.end()), wrapped);
}

INSTANTIATE_TEST_SUITE_P(Lengths, WrapPayloadLines,
                         testing::Values(WrapCase{0, {}}, WrapCase{4095, {}}, WrapCase{4096, {}},
                                         WrapCase{4097, {4096}}, WrapCase{8192, {4096}},
                                         WrapCase{8193, {4096, 8193}}),
                         [](const auto& info) { return std::to_string(info.param.length); });

}  // namespace
