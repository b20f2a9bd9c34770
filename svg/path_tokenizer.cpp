#include "svg/path_tokenizer.h"

#include <cstring>
#include <string_view>

#include "core/svg_scanner.h"
#include "svg/exception.h"

namespace smith::svg {

namespace {

// Character classes as one table, looked up for every character of the path
// data; bytes at and above 0x80 and the terminating NUL belong to none.
enum : unsigned char { command_class = 1, numeric_class = 2, separator_class = 4 };

struct char_classes {
    unsigned char of[128] = {};

    constexpr char_classes() {
        mark("+-MmZzLlHhVvCcSsQqTtAaFfPp", command_class);
        mark(".Ee0123456789", numeric_class);
        mark(" ,\t\n\r", separator_class);
    }
    constexpr void mark(const char* set, unsigned char cls) {
        for (; *set; ++set) of[static_cast<unsigned char>(*set)] |= cls;
    }
};

constexpr char_classes classes;

bool in_class(char c, unsigned char cls) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (classes.of[u] & cls) != 0;
}

bool is_command(char c) {
    return in_class(c, command_class);
}
bool is_numeric(char c) {
    return in_class(c, numeric_class);
}
bool is_separator(char c) {
    return in_class(c, separator_class);
}

}  // namespace

void path_tokenizer::set_path_str(const char* text) {
    text_ = text;
    end_ = text + std::strlen(text);
    last_command_ = 0;
    last_number_ = 0.0;
}

void path_tokenizer::skip_to_token() {
    while (*text_ && !is_command(*text_) && !is_numeric(*text_)) {
        if (!is_separator(*text_))
            throw exception("path_tokenizer::next : Invalid Character %c", *text_);
        ++text_;
    }
}

// Reads the number at the current position. After a command letter another
// letter may stand here: then the token's number is 0 and that letter is the
// next token. Anything else that converts nothing (a lone '.', '-' or 'e')
// would stall the reader, so it is refused.
void path_tokenizer::read_number() {
    double value = 0;
    const number_scan n = scan_number(std::string_view(text_, end_), value);
    if (!n.in_range) throw exception("path_tokenizer::next : Number out of range: %.32s", text_);
    if (n.length == 0) {
        if (is_numeric(*text_) || *text_ == '+' || *text_ == '-')
            throw exception("path_tokenizer::next : Invalid number: %.32s", text_);
        last_number_ = 0;
        return;
    }
    last_number_ = value;
    text_ += n.length;
}

bool path_tokenizer::next() {
    if (text_ == nullptr) return false;
    skip_to_token();
    if (*text_ == '\0') return false;
    if (is_command(*text_) && *text_ != '+' && *text_ != '-') {
        last_command_ = *text_++;
        while (is_separator(*text_)) ++text_;
        if (*text_ == '\0') return true;
    }
    read_number();
    return true;
}

double path_tokenizer::next(char cmd) {
    if (!next()) throw exception("parse_path: Unexpected end of path");
    if (last_command_ != cmd)
        throw exception("parse_path: Command %c: bad or missing parameters", cmd);
    return last_number_;
}

}  // namespace smith::svg
