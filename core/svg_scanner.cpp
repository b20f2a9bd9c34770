#include "core/svg_scanner.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/ascii_text.h"

namespace smith {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The "C" locale, created once: numbers always use a full stop, whatever
// locale the program runs under.
locale_t c_locale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The powers of ten that are exact doubles.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of a number's text that from_chars could not give: strtod gives
// the infinity of an overflow and the tiny value of an underflow. It reads a
// copy, so that it cannot go on past the number's syntax ("0x10" would be
// hexadecimal to it).
number_scan read_out_of_range(std::string_view text, double& value) {
    const std::string copy(text);
    errno = 0;
    value = strtod_l(copy.c_str(), nullptr, c_locale());
    return {text.size(), !(errno == ERANGE && std::isinf(value))};
}

// The number of arguments of a command letter; 0 for Z, -1 for a letter that
// is no command.
int arity(char letter) {
    switch (to_lower(letter)) {
        case 'z':
            return 0;
        case 'h':
        case 'v':
            return 1;
        case 'm':
        case 'l':
        case 't':
            return 2;
        case 's':
        case 'q':
            return 4;
        case 'c':
            return 6;
        case 'a':
            return 7;
        default:
            return -1;
    }
}

// Reads path data one token at a time; a token that breaks the grammar
// throws the error.
class path_data_scanner {
public:
    explicit path_data_scanner(std::string_view data) : data_(data) {}

    void scan(const path_command_sink& sink) {
        skip_spaces();
        if (at_end()) return;
        if (to_lower(peek()) != 'm')
            fail("path data starts with a move, M or m, not " + described());
        while (!at_end()) {
            char letter = peek();
            const int n = arity(letter);
            if (n < 0) fail("unknown path command " + described());
            ++at_;
            skip_spaces();
            if (n == 0) {
                sink(letter, {});
                continue;
            }
            do {
                double a[7];
                for (int i = 0; i < n; ++i) {
                    if (i > 0) skip_separator();
                    const bool is_flag = to_lower(letter) == 'a' && (i == 3 || i == 4);
                    a[i] = is_flag ? flag() : number();
                }
                sink(letter, std::span<const double>(a, n));
                // Pairs after a move are lines, of the move's kind.
                if (letter == 'M') letter = 'L';
                if (letter == 'm') letter = 'l';
                skip_separator();
            } while (number_next());
        }
    }

private:
    bool at_end() const { return at_ == data_.size(); }
    char peek() const { return data_[at_]; }

    [[noreturn]] void fail(std::string message) const {
        throw path_data_error{at_, std::move(message)};
    }

    std::string described() const {
        if (at_end()) return "the end of the data";
        return std::string("'") + peek() + "'";
    }

    void skip_spaces() {
        while (!at_end() && is_svg_space(peek())) ++at_;
    }

    // Blanks with at most one comma among them.
    void skip_separator() {
        skip_spaces();
        if (!at_end() && peek() == ',') {
            ++at_;
            skip_spaces();
        }
    }

    bool number_next() const {
        if (at_end()) return false;
        const char c = peek();
        return is_digit(c) || c == '.' || c == '-' || c == '+';
    }

    double number() {
        double value = 0;
        const number_scan n = scan_number(data_.substr(at_), value);
        if (n.length == 0) fail("expected a number, found " + described());
        if (!n.in_range) fail("the number is beyond the range of numbers");
        at_ += n.length;
        return value;
    }

    // One character, 0 or 1, which needs no separator after it.
    double flag() {
        if (at_end() || (peek() != '0' && peek() != '1'))
            fail("expected an arc flag, 0 or 1, found " + described());
        return data_[at_++] == '1' ? 1 : 0;
    }

    std::string_view data_;
    std::size_t at_ = 0;
};

}  // namespace

void skip_spaces(std::string_view& s) {
    while (!s.empty() && is_svg_space(s.front())) s.remove_prefix(1);
}

void skip_comma_spaces(std::string_view& s) {
    skip_spaces(s);
    if (!s.empty() && s.front() == ',') s.remove_prefix(1);
    skip_spaces(s);
}

std::string_view trim(std::string_view s) {
    skip_spaces(s);
    while (!s.empty() && is_svg_space(s.back())) s.remove_suffix(1);
    return s;
}

// A whole number up to 2^53 and a power of ten up to 10^22 are both exact
// doubles, so one multiplication or division rounds correctly: the same value
// from_chars and strtod give, at a fraction of their cost. Numbers in
// drawings almost always fit.
number_scan scan_number(std::string_view s, double& value) {
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) ++i;
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    std::uint64_t mantissa = 0;
    bool exact = true;
    int scale = 0;  // the value is mantissa / 10^scale
    std::size_t digits = 0;
    const auto add_digit = [&](char c) {
        mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
        exact = exact && mantissa <= kExactLimit;
        if (!exact) mantissa = kExactLimit;  // no overflow; the general reader takes it
        ++digits;
    };
    for (; i < s.size() && is_digit(s[i]); ++i) add_digit(s[i]);
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && is_digit(s[i]); ++i, ++scale) add_digit(s[i]);
    if (digits == 0) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        if (e < s.size() && is_digit(s[e])) {
            while (e < s.size() && is_digit(s[e])) ++e;
            i = e;
            exact = false;  // rare in drawings: the general reader takes it
        }
    }
    if (exact && scale <= 22) {
        const double whole = static_cast<double>(mantissa);
        value = scale == 0 ? whole : whole / kExactPowersOfTen[scale];
        if (negative) value = -value;
        return {i, true};
    }
    // from_chars takes no '+' and reads only the number's characters.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const std::from_chars_result read = std::from_chars(first, s.data() + i, value);
    if (read.ec == std::errc() && read.ptr == s.data() + i) return {i, true};
    return read_out_of_range(s.substr(0, i), value);
}

double c_atof(const char* text) {
    return strtod_l(text, nullptr, c_locale());
}

bool take_number(std::string_view& s, double& value) {
    double v = 0;
    const number_scan n = scan_number(s, v);
    if (n.length == 0 || !n.in_range) return false;
    value = v;
    s.remove_prefix(n.length);
    return true;
}

std::optional<path_data_error> scan_path_data(std::string_view data,
                                              const path_command_sink& sink) {
    try {
        path_data_scanner(data).scan(sink);
    } catch (path_data_error& error) {
        return std::move(error);
    }
    return std::nullopt;
}

}  // namespace smith
