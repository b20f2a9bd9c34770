// Small locale-free scanning helpers shared by the path tokenizer, the
// attribute and colour readers and the transform reader.
#pragma once

#include <cstddef>

namespace smith::svg {

/// Outcome of reading a decimal number.
enum class scan_result { none, ok, out_of_range };

/// Reads a plain decimal number at text (optional sign, digits with at most
/// one point, optional exponent); infinity, not-a-number and hexadecimal forms
/// are not numbers here. Sets *length to the characters used (0 for none).
scan_result scan_decimal(const char* text, double* value, std::size_t* length);

/// C atof in the "C" locale, whatever the program's locale: 0 when nothing converts.
double c_atof(const char* text);

/// The reader's number rule: leading spaces skipped, c_atof, and divided by
/// 100 when the text ends with '%'. Units are ignored.
double parse_number(const char* text);

/// Whether c is a space character (only ' ').
inline bool is_blank(char c) {
    return c == ' ';
}

/// Whether c is in the C isspace set, independent of the locale.
inline bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Advances text past space characters (only ' ').
inline const char* skip_blanks(const char* text) {
    while (is_blank(*text)) ++text;
    return text;
}

}  // namespace smith::svg
