#include "apps/smith/bas_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "apps/common/command_line.h"
#include "platform/output_file.h"

namespace smith {
namespace {

// A finite number, all of text, with a full stop whatever the locale.
bool parse_number(std::string_view text, bool positive) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) &&
           (!positive || value > 0);
}

// A number, or a share of the player with "%"; written into the BAS text as
// it is given.
bool parse_position(const std::string& text, bool positive) {
    std::string_view number = text;
    if (number.ends_with('%')) number.remove_suffix(1);
    return parse_number(number, positive);
}

// Seconds, bare or with "s", or milliseconds with "ms"; BAS takes it with its
// unit.
bool parse_duration(const std::string& text, std::string& duration) {
    std::string_view number = text;
    if (number.ends_with("ms"))
        number.remove_suffix(2);
    else if (number.ends_with('s'))
        number.remove_suffix(1);
    if (!parse_number(number, true)) return false;
    duration = number.size() == text.size() ? text + "s" : text;
    return true;
}

bool parse_count(const std::string& text, std::size_t& count) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, count);
    return result.ec == std::errc() && result.ptr == end && count > 0;
}

}  // namespace

bool is_bas_option(const std::string& arg) {
    return arg == "--x" || arg == "--y" || arg == "--width" || arg == "--duration" ||
           arg == "--name" || arg == "--max-size";
}

bool parse_bas_value(const std::string& option, const std::string& text,
                     bas::bas_placement& placement, std::size_t& max_size) {
    if (option == "--x" || option == "--y" || option == "--width") {
        if (!parse_position(text, option == "--width")) return false;
        (option == "--x" ? placement.x : option == "--y" ? placement.y : placement.width) = text;
        return true;
    }
    if (option == "--duration") return parse_duration(text, placement.duration);
    if (option == "--max-size") return parse_count(text, max_size);
    placement.name = text;
    return bas::bas_name(text) == text;
}

std::string view_box_words(const bas::bas_report& report) {
    const auto number = [](double v) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        return std::string(text, end);
    };
    const double* b = report.view_box;
    return "; view box from (" + number(b[0]) + ", " + number(b[1]) + ") to (" + number(b[2]) +
           ", " + number(b[3]) + ") px of the page";
}

bool emit_bas(const std::string& program, const std::string& file, const std::string& text,
              std::size_t max_size, const std::string& output, const std::string& about) {
    const auto failed = [&](const std::string& message) {
        report_failure(program, file, message);
        return false;
    };
    if (max_size > 0 && text.size() > max_size) {
        return failed("the BAS text would be " + std::to_string(text.size()) +
                      " characters, more than --max-size " + std::to_string(max_size));
    }
    std::fprintf(stderr, "%s: %zu characters of BAS%s\n", (file.empty() ? program : file).c_str(),
                 text.size(), about.c_str());
    if (output == "-") {
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        if (written && std::fflush(stdout) == 0) return true;
        return failed("cannot write to standard output");
    }
    platform::whole_file_writer file_writer(output);
    if (file_writer.write(text) && file_writer.commit()) return true;
    return failed("cannot write " + output + ": " + file_writer.error());
}

}  // namespace smith
