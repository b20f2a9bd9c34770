// What Shapesmith does with the files dropped on its picture, apart from any
// window: the extension check, the output folder, each file's conversion and
// the messages. Tests drive it with a fake desktop; the dialog drives it with
// the real one and runs the conversions off the interface thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/common/svg_conversion.h"
#include "platform/desktop_ui.h"

namespace shapesmith {

/// The dialog's checkboxes, read at the moment a drop needs them.
class DropOptions {
public:
    virtual ~DropOptions() = default;
    /// "输出至同一目录下": each output beside its SVG; else one folder per drop.
    virtual bool output_beside_sources() const = 0;
    /// "压缩数据": compressed drawing data instead of the drawing script.
    virtual bool compressed() const = 0;
    /// The picture's menu: the default conversion, or the faithful one.
    virtual smith::svg_conversion_mode conversion_mode() const { return {}; }
    /// The picture's menu: BAS text for today's player instead of either
    /// drawing form (always read faithfully).
    virtual bool bas_output() const { return false; }
    /// The result panel's settings: where BAS text is placed and how it is
    /// timed (by default as smith svg --form bas without options).
    virtual smith::bas::bas_placement bas_placement() const { return {}; }
};

/// One file of a drop: where it is read and written, and in which form.
struct ConversionJob {
    std::string input;
    std::string output;
    bool compressed = false;
    smith::svg_conversion_mode mode;
    bool bas = false;  ///< BAS text, as smith svg --form bas writes it

    friend bool operator==(const ConversionJob&, const ConversionJob&) = default;
};

/// True when the final name component ends in ".svg", ASCII letters compared
/// without case ("LOGO.SVG" passes, "logo.svgz" and "logo" do not).
bool has_svg_extension(const std::string& path);

/// The output of input: beside it when folder is empty, else in folder.
std::string output_path_for(const std::string& input, const std::string& folder);

/// Converts one file; safe to run on any thread, never asks the user. True
/// when the output was written whole; on false nothing was written and an
/// earlier file of that name is untouched. A faithful or BAS conversion of a file
/// with something the player cannot show puts its not-converted line in
/// not_converted, when given.
bool convert_file(const ConversionJob& job, std::string* not_converted = nullptr);

/// Shows the one BAS file of a drop, written whole, with what it could not
/// show (or an empty text): the dialog's result panel.
using BasResultShower =
    std::function<void(const ConversionJob& job, const std::string& not_converted)>;

class DropHandler {
public:
    /// Without show_bas, a BAS drop of one file ends as one of many files does.
    DropHandler(platform::DesktopUi& ui, const DropOptions& options, BasResultShower show_bas = {})
        : ui_(ui), options_(options), show_bas_(std::move(show_bas)) {}

    /// Everything before the first conversion: checks every path, asks for the
    /// output folder when needed and reads the form once. The files to convert,
    /// in drop order, or none when the drop ends here without a closing message.
    std::vector<ConversionJob> plan(const std::vector<std::string>& paths);

    /// The error box for a file that did not convert.
    void report_failure(const ConversionJob& job);

    /// Keeps a file whose output was written whole, for the closing message.
    void note_written(const ConversionJob& job);

    /// Keeps a file's not-converted line for the closing message.
    void note_not_converted(std::string line);

    /// The message that closes every drop that reached its conversions: for
    /// BAS, each written file with its size in characters; then the drop's
    /// not-converted lines, when there are any. A BAS drop of one file that
    /// was written goes to the result panel instead.
    void report_done();

    /// A whole drop on the calling thread: plan, convert each file, report.
    void handle(const std::vector<std::string>& paths);

private:
    platform::DesktopUi& ui_;
    const DropOptions& options_;
    BasResultShower show_bas_;
    std::size_t planned_ = 0;
    std::vector<ConversionJob> written_;
    std::vector<std::string> not_converted_;
};

}  // namespace shapesmith
