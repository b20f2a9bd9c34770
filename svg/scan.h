// The reader's own number and blank rules, shared by the path tokenizer, the
// attribute and colour readers and the transform reader; the number grammar
// of path data is core's (core/svg_scanner.h).
#pragma once

namespace smith::svg {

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
