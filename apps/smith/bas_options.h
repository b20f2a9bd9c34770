// What smith svg and smith font share for the BAS form: the options that
// place, animate and bound the comment, and how its text is written.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bas/bas_writer.h"
#include "platform/output_file.h"

namespace smith {

/// The options: --x, --y, --width, --height, --start, --fade-in, --from,
/// --move-time, --fade-out, --duration, --name, --max-size.
bool is_bas_option(const std::string& arg);

/// Reads the value of a BAS option into placement or max_size (0: no limit);
/// false when text is not a value it takes. Numbers take a full stop
/// whatever the locale.
bool parse_bas_value(const std::string& option, const std::string& text,
                     bas::bas_placement& placement, std::size_t& max_size);

/// Seconds, bare or with "s", or milliseconds with "ms"; never negative.
bool parse_seconds(std::string_view text, double& seconds);

/// A BAS text and what its writer said of it.
struct bas_text {
    std::string text;
    bas::bas_report report;
};

/// How finely a comment is written: how far its points may stray, in pixels
/// of the drawing, and how far apart its gradient bands' colours are.
struct bas_fineness {
    double tolerance = 0.1;
    double gradient_step = 4;

    friend bool operator==(const bas_fineness&, const bas_fineness&) = default;
};

/// The same comment written again more coarsely.
using bas_rewriter = std::function<bas_text(const bas_fineness& fineness)>;

/// Writes made (written as finely as fineness says) to output ("-":
/// standard output) and says its size and where it lies on standard error,
/// under file (program when file is empty), with where its view box lies on
/// the page when on_page. A text longer than max_size is written again by
/// coarser, with fewer gradient bands first and then within coarser
/// tolerances, up to one pixel of a 640-wide stage at the size it is placed
/// at; the first that fits is written, and what changed said. When none fits
/// nothing is written. False on failure, reported as program's.
bool emit_bas(const std::string& program, const std::string& file, bas_text made,
              bas_fineness fineness, const bas_rewriter& coarser, std::size_t max_size,
              const std::string& output, bool on_page);

/// BAS text on its way to output ("-": standard output) as it is made, so
/// that it is never held whole: a file appears only once finish puts it in
/// place.
class bas_output {
public:
    explicit bas_output(std::string output);
    /// Appends the next piece of the text.
    void write(std::string_view piece);
    /// Puts the text in place and says its size, what merging fills saved,
    /// where it lies and then more on standard error. False on failure,
    /// reported as program's.
    bool finish(const std::string& program, const std::string& file, const bas::bas_report& report,
                bool on_page, const std::string& more = {});

private:
    void flush();

    std::string output_;
    std::optional<platform::whole_file_writer> file_;
    std::string held_;  ///< the text not yet written to the file
    std::size_t size_ = 0;
    bool failed_ = false;
};

}  // namespace smith
