#include "xml/expat_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using smith::xml::read_document;
using smith::xml::read_failure;

namespace {

enum class event { start, end, text };

// Writes down what it is given, as "<name", "text" and ">name", and throws
// exception at the call of the kind throw_at, the throw_count-th time.
template <class Exception>
class recorder final : public smith::xml::content_handler {
public:
    explicit recorder(event throw_at = event::start, int throw_count = -1)
        : throw_at_(throw_at), throws_left_(throw_count) {}

    std::vector<std::string> seen;

    void start_element(const char* name, const char** attributes) override {
        std::string line = std::string("<") + name;
        for (const char** a = attributes; *a; a += 2) line += std::string(" ") + a[0] + "=" + a[1];
        note(event::start, line);
    }
    void end_element(const char* name) override { note(event::end, std::string(">") + name); }
    void character_data(const char* text, int length) override {
        note(event::text, std::string(text, static_cast<std::size_t>(length)));
    }

private:
    void note(event e, std::string line) {
        seen.push_back(std::move(line));
        if (e == throw_at_ && throws_left_-- == 1) throw Exception();
    }

    event throw_at_;
    int throws_left_;
};

struct custom_error : std::runtime_error {
    custom_error() : std::runtime_error("custom") {}
};

constexpr const char* kDocument = "<svg a='1'><g>x</g><g/></svg>";

}  // namespace

TEST(ExpatReader, GivesTheContentInDocumentOrder) {
    recorder<custom_error> r;
    EXPECT_FALSE(read_document(kDocument, r));
    EXPECT_EQ(r.seen, (std::vector<std::string>{"<svg a=1", "<g", "x", ">g", "<g", ">g", ">svg"}));
}

TEST(ExpatReader, NamesNamespacesWithTheSeparator) {
    recorder<custom_error> r;
    EXPECT_FALSE(read_document("<svg xmlns='u'/>", r, {'|'}));
    EXPECT_EQ(r.seen, (std::vector<std::string>{"<u|svg", ">u|svg"}));
}

TEST(ExpatReader, SaysWhyADocumentIsNotXml) {
    recorder<custom_error> r;
    const std::optional<read_failure> failure = read_document("<svg>\n<g></svg>", r);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->out_of_memory);
    EXPECT_EQ(failure->message, "mismatched tag");
    EXPECT_EQ(failure->line, 2u);
}

// A document much longer than the first piece, read in growing pieces, gives
// what it gives read whole; and what the piece reader throws comes out.
TEST(ExpatReader, ReadsPiecesAndPassesOnTheirErrors) {
    const std::string document = "<svg d='" + std::string(1 << 20, 'x') + "'><g/></svg>";
    recorder<custom_error> whole, pieces;
    ASSERT_FALSE(read_document(document, whole));
    std::size_t at = 0, calls = 0;
    ASSERT_FALSE(read_document(
        [&](char* buffer, std::size_t size) {
            ++calls;
            const std::size_t n = std::min(size, document.size() - at);
            document.copy(buffer, n, at);
            at += n;
            return n;
        },
        pieces));
    EXPECT_EQ(pieces.seen, whole.seen);
    EXPECT_GT(calls, 2u);
    recorder<custom_error> r;
    EXPECT_THROW(read_document([](char*, std::size_t) -> std::size_t { throw custom_error(); }, r),
                 custom_error);
}

// An exception thrown in any handler stops the reading there and comes out
// of read_document as it was thrown, whatever its type.
struct ThrowCase {
    const char* name;
    event at;
    int count;
    std::size_t calls;  ///< the handler calls made, the throwing one included
};

class HandlerExceptions : public testing::TestWithParam<ThrowCase> {};

TEST_P(HandlerExceptions, ComeOutAsThrown) {
    const ThrowCase& c = GetParam();
    recorder<std::bad_alloc> out_of_memory(c.at, c.count);
    EXPECT_THROW(read_document(kDocument, out_of_memory), std::bad_alloc);
    EXPECT_EQ(out_of_memory.seen.size(), c.calls);
    recorder<custom_error> custom(c.at, c.count);
    EXPECT_THROW(read_document(kDocument, custom), custom_error);
    EXPECT_EQ(custom.seen.size(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Table, HandlerExceptions,
                         testing::Values(ThrowCase{"FirstStart", event::start, 1, 1},
                                         ThrowCase{"SecondStart", event::start, 2, 2},
                                         // An empty element's end follows its start at once.
                                         ThrowCase{"StartOfAnEmptyElement", event::start, 3, 5},
                                         ThrowCase{"Text", event::text, 1, 3},
                                         ThrowCase{"FirstEnd", event::end, 1, 4},
                                         ThrowCase{"LastEnd", event::end, 3, 7}),
                         [](const auto& info) { return std::string(info.param.name); });
