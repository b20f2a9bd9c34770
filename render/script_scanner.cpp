#include "render/script_scanner.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/ascii_text.h"
#include "render/source_text.h"

namespace smith::render {
namespace {

bool identifier_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

std::string quoted_text(std::string_view text) {
    return std::string("'").append(text).append("'");
}

}  // namespace

bool script_scanner::blank_or_comment_next() const {
    const char* end = text_.data() + text_.size();
    if (at_ == end) return false;
    const char c = *at_;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') return true;
    return c == '/' && at_ + 1 < end && (at_[1] == '/' || at_[1] == '*');
}

void script_scanner::skip_blank() {
    const char* end = text_.data() + text_.size();
    while (blank_or_comment_next()) {
        if (*at_ != '/') {
            ++at_;
        } else if (at_[1] == '/') {
            while (at_ < end && *at_ != '\n') ++at_;
        } else {
            const char* open = at_;
            const std::string_view rest(at_ + 2, std::size_t(end - at_ - 2));
            const std::size_t close = rest.find("*/");
            if (close == std::string_view::npos) fail_at(open, "the comment is never closed");
            at_ = rest.data() + close + 2;
        }
    }
}

bool script_scanner::at_end() {
    skip_blank();
    return at_ == text_.data() + text_.size();
}

bool script_scanner::next_is(char c) {
    skip_blank();
    return at_ != text_.data() + text_.size() && *at_ == c;
}

bool script_scanner::accept(char c) {
    skip_blank();
    if (at_ == text_.data() + text_.size() || *at_ != c) return false;
    ++at_;
    return true;
}

void script_scanner::expect(char c, std::string_view what) {
    if (!accept(c))
        fail("expected '" + std::string(1, c) + "' " + std::string(what) + ", found " +
             next_described());
}

bool script_scanner::accept_word(std::string_view word) {
    skip_blank();
    const std::size_t left = std::size_t(text_.data() + text_.size() - at_);
    if (left < word.size() || std::string_view(at_, word.size()) != word) return false;
    if (left > word.size() && identifier_char(at_[word.size()])) return false;
    at_ += word.size();
    return true;
}

void script_scanner::expect_tokens(std::string_view pattern) {
    while (!pattern.empty()) {
        const std::size_t space = pattern.find(' ');
        const std::string_view token = pattern.substr(0, space);
        pattern = space == std::string_view::npos ? "" : pattern.substr(space + 1);
        const bool word = identifier_char(token.front());
        if (word ? accept_word(token) : (token.size() == 1 && accept(token.front()))) continue;
        fail("expected " + quoted_text(token) + ", found " + next_described());
    }
}

std::string_view script_scanner::identifier(std::string_view what) {
    skip_blank();
    const char* start = at_;
    const char* end = text_.data() + text_.size();
    while (at_ < end && identifier_char(*at_)) ++at_;
    if (at_ == start) fail("expected " + std::string(what) + ", found " + next_described());
    return {start, std::size_t(at_ - start)};
}

double script_scanner::number(std::string_view what) {
    skip_blank();
    const char* start = at_;
    const char* end = text_.data() + text_.size();
    bool negative = false;
    if (at_ < end && (*at_ == '-' || *at_ == '+')) {
        negative = *at_ == '-';
        ++at_;
        skip_blank();
    }
    auto not_a_number = [&] {
        at_ = start;
        fail("expected " + std::string(what) + ", found " + next_described());
    };
    if (at_ == end || !(digit(*at_) || (*at_ == '.' && at_ + 1 < end && digit(at_[1]))))
        not_a_number();
    if (*at_ == '0' && at_ + 1 < end && digit(at_[1]))
        fail("a number may not start with 0 and another digit (an octal number to JavaScript)");
    double value = 0;
    if (*at_ == '0' && at_ + 1 < end && (at_[1] == 'x' || at_[1] == 'X')) {
        const char* digits = at_ + 2;
        std::uint64_t whole = 0;
        const auto [stop, error] = std::from_chars(digits, end, whole, 16);
        if (stop == digits) not_a_number();
        if (error != std::errc())
            fail_at(start, std::string(what) + " is too large to be a number here");
        value = double(whole);
        at_ = stop;
    } else {
        const auto [stop, error] = std::from_chars(at_, end, value);
        if (error != std::errc() || !std::isfinite(value))
            fail_at(start, std::string(what) + " is beyond the range of numbers");
        at_ = stop;
    }
    if (at_ < end && (identifier_char(*at_) || *at_ == '.'))
        fail("unexpected " + next_described() + " after the number");
    return negative ? -value : value;
}

long long script_scanner::whole_number(std::string_view what, long long low, long long high) {
    skip_blank();
    const char* start = at_;
    const double v = number(what);
    if (v != std::floor(v) || v < double(low) || v > double(high)) {
        fail_at(start, std::string(what) + " must be a whole number from " + std::to_string(low) +
                           " to " + std::to_string(high));
    }
    return static_cast<long long>(v);
}

std::string script_scanner::quoted(std::string_view what, bool line_breaks_allowed) {
    skip_blank();
    const char* end = text_.data() + text_.size();
    if (at_ == end || (*at_ != '"' && *at_ != '\''))
        fail("expected " + std::string(what) + " in quotes, found " + next_described());
    const char* open = at_;
    const char quote = *at_++;
    std::string text;
    while (at_ < end && *at_ != quote) {
        if ((*at_ == '\n' || *at_ == '\r') && !line_breaks_allowed)
            fail_at(open, "the string ends at the line's end");
        if (*at_ != '\\') {
            text += *at_++;
            continue;
        }
        const char* escape = at_++;
        if (at_ == end) break;
        const char kind = *at_++;
        const int digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 0;
        if (digits == 0) {
            // \\, \', \" and the like stand for the character itself.
            if (kind == 'n' || kind == 'r' || kind == 't' || digit(kind))
                fail_at(escape,
                        "the escape \\" + std::string(1, kind) + " is not one the smiths write");
            text += kind;
            continue;
        }
        char32_t code = 0;
        for (int i = 0; i < digits; ++i) {
            const int v = at_ < end ? hex_digit(*at_) : -1;
            if (v < 0)
                fail_at(escape,
                        "the escape needs " + std::to_string(digits) + " hexadecimal digits");
            code = code << 4 | char32_t(v);
            ++at_;
        }
        append_utf8(text, code);
    }
    if (at_ == end) fail_at(open, "the string is never closed");
    ++at_;
    return text;
}

std::size_t script_scanner::choice(std::string_view what,
                                   const std::vector<std::string_view>& choices) {
    skip_blank();
    const char* start = at_;
    const std::string text = quoted(what);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == text) return i;
    std::string listed;
    for (std::string_view c : choices)
        listed += (listed.empty() ? "\"" : ", \"") + std::string(c) + "\"";
    fail_at(start, std::string(what) + " \"" + text + "\" is not one of " + listed);
}

void script_scanner::number_list(std::string_view what, std::vector<double>& out) {
    expect('[', "to open the list of " + std::string(what));
    if (accept(']')) return;
    do {
        out.push_back(number(what));
    } while (accept(','));
    expect(']', "to close the list of " + std::string(what));
}

void script_scanner::fail_at(const char* place, const std::string& message) const {
    int line = 1;
    const char* line_start = text_.data();
    for (const char* p = text_.data(); p < place; ++p) {
        if (*p == '\n') {
            ++line;
            line_start = p + 1;
        }
    }
    int column = 1;
    for (const char* p = line_start; p < place; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++column;
    throw read_error(line, column, message);
}

std::string script_scanner::next_described() const {
    const char* end = text_.data() + text_.size();
    if (at_ == end) return "the end of the text";
    const auto c = static_cast<unsigned char>(*at_);
    if (identifier_char(*at_)) {
        const char* stop = at_;
        while (stop < end && identifier_char(*stop) && stop - at_ < 40) ++stop;
        return quoted_text(std::string_view(at_, std::size_t(stop - at_)));
    }
    if (c >= 0x21 && c < 0x7F) return quoted_text(std::string(1, char(c)));
    char code[16];
    std::snprintf(code, sizeof code, "byte 0x%02x", unsigned(c));
    return code;
}

}  // namespace smith::render
