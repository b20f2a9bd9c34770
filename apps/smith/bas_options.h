// What smith svg and smith font share for the BAS form: the options that
// place and bound the comment, and how its text is written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bas/bas_writer.h"
#include "platform/output_file.h"

namespace smith {

/// The options: --x, --y, --width, --duration, --name, --max-size.
bool is_bas_option(const std::string& arg);

/// Reads the value of a BAS option into placement or max_size (0: no limit);
/// false when text is not a value it takes. Numbers take a full stop
/// whatever the locale.
bool parse_bas_value(const std::string& option, const std::string& text,
                     bas::bas_placement& placement, std::size_t& max_size);

/// BAS text on its way to output ("-": standard output) as it is made: into
/// a temporary file that only finish puts in place, or, for standard output,
/// held until then when it may still be refused.
class bas_output {
public:
    /// may_refuse: whether the caller may still drop the text after writing it.
    bas_output(std::string label, std::string output, std::size_t max_size, bool may_refuse);
    /// Appends the next piece of the text.
    void write(std::string_view piece);
    /// Writes the text out as emit_bas does, about said after its size.
    bool finish(const std::string& about);

private:
    void flush();

    std::string label_;
    std::string output_;
    std::size_t max_size_;
    bool hold_;
    std::optional<platform::whole_file_writer> file_;
    std::string held_;  ///< for the file, the text not yet written to it
    std::size_t size_ = 0;
    bool failed_ = false;
};

/// Writes text to output ("-": standard output) and says its size on standard
/// error, both under label, then about when it is not empty; a text longer
/// than max_size is refused and nothing is written. False on either failure,
/// said on standard error.
bool emit_bas(const std::string& label, const std::string& text, std::size_t max_size,
              const std::string& output, const std::string& about = {});

/// ", 5120 before merging fills of one colour": the text's size had no fills
/// been merged, or nothing when merging left it as it was.
std::string merging_words(const bas::bas_report& report);

/// "; view box from (14, 14) to (86, 85) px of the page": where the comment's
/// view box lies on the SVG's page, so that it can be placed there.
std::string view_box_words(const bas::bas_report& report);

}  // namespace smith
