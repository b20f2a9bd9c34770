// What Shapesmith does with the files dropped on its picture, apart from any
// window: the extension check, the output folder, each file's conversion and
// the messages. Tests drive it with a fake desktop; the dialog drives it with
// the real one and runs the conversions off the interface thread.
#pragma once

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

class DropHandler {
public:
    DropHandler(platform::DesktopUi& ui, const DropOptions& options) : ui_(ui), options_(options) {}

    /// Everything before the first conversion: checks every path, asks for the
    /// output folder when needed and reads the form once. The files to convert,
    /// in drop order, or none when the drop ends here without a closing message.
    std::vector<ConversionJob> plan(const std::vector<std::string>& paths);

    /// The error box for a file that did not convert.
    void report_failure(const ConversionJob& job);

    /// Keeps a file's not-converted line for the closing message.
    void note_not_converted(std::string line);

    /// The message that closes every drop that reached its conversions, with
    /// the drop's not-converted lines under it when there are any.
    void report_done();

    /// A whole drop on the calling thread: plan, convert each file, report.
    void handle(const std::vector<std::string>& paths);

private:
    platform::DesktopUi& ui_;
    const DropOptions& options_;
    std::vector<std::string> not_converted_;
};

}  // namespace shapesmith
