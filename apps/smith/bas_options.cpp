#include "apps/smith/bas_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/common/command_line.h"
#include "platform/output_file.h"

namespace smith {
namespace {

// The stage that the placed width is measured on, in player pixels.
constexpr double stage_width = 640;

// A finite number, all of text, with a full stop whatever the locale.
bool parse_number(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// A number of the player's pixels, or a share of the stage with "%".
bool parse_length(std::string_view text, bool positive, bas::bas_length& length) {
    length.percent = text.ends_with('%');
    if (length.percent) text.remove_suffix(1);
    return parse_number(text, length.value) && (!positive || length.value > 0);
}

// "X,Y", each as --x and --y take it.
bool parse_place(const std::string& text, std::pair<bas::bas_length, bas::bas_length>& place) {
    const std::size_t comma = text.find(',');
    return comma != std::string::npos &&
           parse_length(std::string_view(text).substr(0, comma), false, place.first) &&
           parse_length(std::string_view(text).substr(comma + 1), false, place.second);
}

bool parse_count(const std::string& text, std::size_t& count) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, count);
    return result.ec == std::errc() && result.ptr == end && count > 0;
}

// The animation's value an option sets; null for an option that is not one.
double* animation_time(const std::string& option, bas::bas_animation& a) {
    if (option == "--start") return &a.start;
    if (option == "--fade-in") return &a.fade_in;
    if (option == "--move-time") return &a.move_time;
    if (option == "--fade-out") return &a.fade_out;
    if (option == "--duration") return &a.hold;
    return nullptr;
}

bool parse_animation(const std::string& option, const std::string& text,
                     bas::bas_animation& animation) {
    if (option == "--from") return parse_place(text, animation.from.emplace());
    double& seconds = *animation_time(option, animation);
    return parse_seconds(text, seconds) && (option != "--duration" || seconds > 0);
}

std::string number_text(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// "; view box from (14, 14) to (86, 85) px of the page": where the comment's
// view box lies on the SVG's page, so that it can be placed there; then
// "; on the stage from (10%, 5%) to (30%, 40.56%)", percentages of a 16:9
// stage's width and height, to a hundredth.
std::string placement_words(const bas::bas_report& report, bool on_page) {
    std::string words;
    if (on_page) {
        // The writer's grid is no finer than a millionth of a pixel: rounding
        // to it keeps each corner and drops binary noise (118.30000000000001).
        const auto pixels = [](double v) { return number_text(std::round(v * 1e6) / 1e6); };
        const double* b = report.view_box;
        words = "; view box from (" + pixels(b[0]) + ", " + pixels(b[1]) + ") to (" + pixels(b[2]) +
                ", " + pixels(b[3]) + ") px of the page";
    }
    const auto percent = [](double v) { return number_text(std::round(v * 100) / 100) + "%"; };
    const double* s = report.on_stage;
    return words + "; on the stage from (" + percent(s[0]) + ", " + percent(s[1]) + ") to (" +
           percent(s[2]) + ", " + percent(s[3]) + ")";
}

// The tolerances coarser than tolerance worth trying, up to one pixel of a
// 640-wide stage at the placed size: where the writer's grid grows tenfold
// (a tolerance of a power of ten over the square root of 2), then that pixel.
std::vector<double> coarser_tolerances(double tolerance, const bas::bas_report& report) {
    const double placed = (report.on_stage[2] - report.on_stage[0]) / 100 * stage_width;
    const double coarsest = (report.view_box[2] - report.view_box[0]) / placed;
    std::vector<double> tried;
    if (!(coarsest > tolerance) || !std::isfinite(coarsest)) return tried;
    for (double step = std::pow(10.0, std::ceil(std::log10(tolerance * std::sqrt(2.0))));
         step / std::sqrt(2.0) < coarsest && tried.size() < 12; step *= 10)
        if (step / std::sqrt(2.0) > tolerance) tried.push_back(step / std::sqrt(2.0));
    tried.push_back(coarsest);
    return tried;
}

// "; within 9.9 px, gradient bands 16 apart, coarser for --max-size": what
// --max-size changed, or nothing.
std::string coarser_words(const bas_fineness& first, const bas_fineness& used) {
    std::string words;
    if (used.tolerance != first.tolerance) words = "within " + number_text(used.tolerance) + " px";
    if (used.gradient_step != first.gradient_step)
        words += (words.empty() ? "" : ", ") + std::string("gradient bands ") +
                 number_text(used.gradient_step) + " apart";
    return words.empty() ? words : "; " + words + ", coarser for --max-size";
}

// ", 5120 before merging fills of one colour": the text's size had no fills
// been merged, or nothing when merging left it as it was.
std::string merging_words(const bas::bas_report& report) {
    if (report.unmerged_size <= report.size) return {};
    return ", " + std::to_string(report.unmerged_size) + " before merging fills of one colour";
}

// The line that says a written comment's size and place.
void say_size(const std::string& label, std::size_t size, const bas::bas_report& report,
              bool on_page, const std::string& more) {
    std::fprintf(stderr, "%s: %zu characters of BAS%s%s%s\n", label.c_str(), size,
                 merging_words(report).c_str(), placement_words(report, on_page).c_str(),
                 more.c_str());
}

}  // namespace

bool parse_seconds(std::string_view text, double& seconds) {
    double unit = 1;
    if (text.ends_with("ms")) {
        text.remove_suffix(2);
        unit = 0.001;
    } else if (text.ends_with('s')) {
        text.remove_suffix(1);
    }
    if (!parse_number(text, seconds) || seconds < 0) return false;
    seconds *= unit;
    return true;
}

bool is_bas_option(const std::string& arg) {
    for (const char* option :
         {"--x", "--y", "--width", "--height", "--start", "--fade-in", "--from", "--move-time",
          "--fade-out", "--duration", "--name", "--max-size", "--gradient-step"})
        if (arg == option) return true;
    return false;
}

bool parse_bas_value(const std::string& option, const std::string& text,
                     bas::bas_placement& placement, std::size_t& max_size) {
    if (option == "--x" || option == "--y" || option == "--width" || option == "--height") {
        std::optional<bas::bas_length>& length = option == "--x"       ? placement.x
                                                 : option == "--y"     ? placement.y
                                                 : option == "--width" ? placement.width
                                                                       : placement.height;
        return parse_length(text, option == "--width" || option == "--height", length.emplace());
    }
    if (option == "--max-size") return parse_count(text, max_size);
    if (option == "--gradient-step")
        return parse_number(text, placement.gradient_step) && placement.gradient_step >= 0 &&
               placement.gradient_step <= 255;
    if (option == "--name") {
        placement.name = text;
        return bas::bas_name(text) == text;
    }
    if (!placement.animation) placement.animation.emplace();
    return parse_animation(option, text, *placement.animation);
}

bool emit_bas(const std::string& program, const std::string& file, bas_text made,
              bas_fineness fineness, const bas_rewriter& coarser, std::size_t max_size,
              const std::string& output, bool on_page) {
    const std::string& label = file.empty() ? program : file;
    const auto too_long = [&] { return max_size > 0 && made.text.size() > max_size; };
    const bas_fineness first = fineness;
    // Fewer gradient bands first: they cost no point its place.
    if (too_long() && made.report.banded > 0 && fineness.gradient_step > 0) {
        for (const double step : {8.0, 16.0, 32.0, 64.0}) {
            if (step <= fineness.gradient_step) continue;
            fineness.gradient_step = step;
            made = coarser(fineness);
            if (!too_long()) break;
        }
    }
    if (too_long()) {
        for (const double t : coarser_tolerances(fineness.tolerance, made.report)) {
            fineness.tolerance = t;
            made = coarser(fineness);
            if (!too_long()) break;
        }
    }
    if (too_long()) {
        std::fprintf(stderr,
                     "%s: the BAS text would be %zu characters within %s px, more than "
                     "--max-size %zu\n",
                     label.c_str(), made.text.size(), number_text(fineness.tolerance).c_str(),
                     max_size);
        return false;
    }
    bas_output out(output);
    out.write(made.text);
    return out.finish(program, file, made.report, on_page, coarser_words(first, fineness));
}

bas_output::bas_output(std::string output) : output_(std::move(output)) {
    if (output_ != "-") file_.emplace(output_);
}

void bas_output::write(std::string_view piece) {
    size_ += piece.size();
    if (!file_) {
        if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) failed_ = true;
        return;
    }
    // Gathered into pieces of a megabyte: a line each would cost a system
    // call each.
    held_ += piece;
    if (held_.size() >= (1 << 20)) flush();
}

void bas_output::flush() {
    if (!file_->write(held_)) failed_ = true;
    held_.clear();
}

bool bas_output::finish(const std::string& program, const std::string& file,
                        const bas::bas_report& report, bool on_page, const std::string& more) {
    const auto failed = [&](const std::string& message) {
        report_failure(program, file, message);
        return false;
    };
    if (!file_) {
        if (failed_ || std::fflush(stdout) != 0) return failed("cannot write to standard output");
    } else {
        flush();
        if (failed_ || !file_->commit())
            return failed("cannot write " + output_ + ": " + file_->error());
    }
    say_size(file.empty() ? program : file, size_, report, on_page, more);
    return true;
}

}  // namespace smith
