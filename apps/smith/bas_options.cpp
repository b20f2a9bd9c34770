#include "apps/smith/bas_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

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

std::string merging_words(const bas::bas_report& report) {
    if (report.unmerged_size == report.size) return {};
    return ", " + std::to_string(report.unmerged_size) + " before merging fills of one colour";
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

bas_output::bas_output(std::string label, std::string output, std::size_t max_size, bool may_refuse)
    : label_(std::move(label)),
      output_(std::move(output)),
      max_size_(max_size),
      hold_(may_refuse || max_size > 0) {
    if (output_ != "-") file_.emplace(output_);
}

void bas_output::write(std::string_view piece) {
    size_ += piece.size();
    // A text already too long is refused at the end; what is left of it is
    // only counted.
    if (max_size_ > 0 && size_ > max_size_) return;
    if (file_) {
        // Gathered into pieces of a megabyte: a line each would cost a
        // system call each.
        held_ += piece;
        if (held_.size() >= (1 << 20)) flush();
    } else if (hold_) {
        held_ += piece;
    } else if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) {
        failed_ = true;
    }
}

void bas_output::flush() {
    file_->write(held_);
    held_.clear();
}

bool bas_output::finish(const std::string& about) {
    if (max_size_ > 0 && size_ > max_size_) {
        std::fprintf(stderr, "%s: the BAS text would be %zu characters, more than --max-size %zu\n",
                     label_.c_str(), size_, max_size_);
        return false;
    }
    std::fprintf(stderr, "%s: %zu characters of BAS%s\n", label_.c_str(), size_, about.c_str());
    if (!file_) {
        if (hold_ && std::fwrite(held_.data(), 1, held_.size(), stdout) != held_.size())
            failed_ = true;
        if (!failed_ && std::fflush(stdout) == 0) return true;
        std::fprintf(stderr, "%s: cannot write to standard output\n", label_.c_str());
        return false;
    }
    flush();
    if (file_->commit()) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", label_.c_str(), output_.c_str(),
                 file_->error().c_str());
    return false;
}

bool emit_bas(const std::string& label, const std::string& text, std::size_t max_size,
              const std::string& output, const std::string& about) {
    bas_output out(label, output, max_size, false);
    out.write(text);
    return out.finish(about);
}

}  // namespace smith
