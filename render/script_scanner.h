// Scanning the script text of our outputs: words, punctuation, numbers and
// quoted strings as JavaScript writes them, with blanks and comments allowed
// between any two of them. Every failure is a read_error at its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/read_error.h"

namespace smith::render {

class script_scanner {
public:
    explicit script_scanner(std::string_view text) : text_(text), at_(text.data()) {}

    /// Skips blanks, line breaks and comments (// to the line's end, /* */).
    void skip_blank();
    /// True when only blanks and comments are left.
    bool at_end();
    /// True when c comes next; takes nothing.
    bool next_is(char c);
    /// Takes c if it comes next.
    bool accept(char c);
    /// Takes c, which must come next; what names the place in the failure.
    void expect(char c, std::string_view what);
    /// Takes the word (a whole identifier) if it comes next.
    bool accept_word(std::string_view word);
    /// Takes the tokens of pattern, separated by spaces there, one by one.
    void expect_tokens(std::string_view pattern);
    /// The identifier that comes next (letters, digits, '_' and '$').
    std::string_view identifier(std::string_view what);
    /// A finite number: an optional sign, then decimal (with fraction and
    /// exponent) or hexadecimal (0x) digits.
    double number(std::string_view what);
    /// A number that must be whole and within [low, high].
    long long whole_number(std::string_view what, long long low, long long high);
    /// A string in single or double quotes with JavaScript's escapes, as UTF-8.
    /// Line breaks inside end it as an error unless allowed (the compressed font
    /// data breaks its long payload into lines inside the quotes).
    std::string quoted(std::string_view what, bool line_breaks_allowed = false);
    /// A quoted string that must be one of the choices; its index.
    std::size_t choice(std::string_view what, const std::vector<std::string_view>& choices);
    /// "[" numbers separated by "," "]" appended to out.
    void number_list(std::string_view what, std::vector<double>& out);

    /// Where the next token starts (after skip_blank).
    const char* position() const { return at_; }
    /// Goes on scanning at place, a position of this text at or after the
    /// current one: for a token a caller has read itself.
    void continue_at(const char* place) { at_ = place; }
    /// The text from position() to its end.
    std::string_view rest() const { return {at_, std::size_t(text_.data() + text_.size() - at_)}; }
    /// Fails at the current position.
    [[noreturn]] void fail(const std::string& message) const { fail_at(at_, message); }
    /// Fails at place, a position of this text.
    [[noreturn]] void fail_at(const char* place, const std::string& message) const;
    /// What comes next, for a failure's message: a quoted character or "the end".
    std::string next_described() const;

private:
    bool blank_or_comment_next() const;
    std::string_view text_;
    const char* at_;
};

}  // namespace smith::render
