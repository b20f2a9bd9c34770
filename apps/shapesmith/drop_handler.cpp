#include "apps/shapesmith/drop_handler.h"

#include <filesystem>
#include <string_view>
#include <utility>

#include "apps/common/output_naming.h"
#include "apps/common/svg_conversion.h"
#include "core/ascii_text.h"
#include "platform/output_file.h"

namespace shapesmith {
namespace {

// The name the extension is taken from, split off as the output's name is
// (apps/common/output_naming.h), so the check and the output agree.
std::string_view final_component(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// From the name's last "." to its end; "." and ".." have none.
std::string_view extension(std::string_view name) {
    if (name == "." || name == "..") return {};
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool equals_ascii_lowercased(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (smith::to_lower(text[i]) != lower[i]) return false;
    return true;
}

// The output's folder is created when missing, that one level only.
void make_output_folder(const std::string& output) {
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder))
        std::filesystem::create_directory(folder);
}

smith::ShapeScriptForm form_of(const ConversionJob& job) {
    return job.compressed ? smith::ShapeScriptForm::compressed_data
                          : smith::ShapeScriptForm::script;
}

// BAS text without a placement of its own is placed as smith svg --form bas
// places it without options, the parent named after the file.
smith::svg_conversion_mode mode_of(const ConversionJob& job) {
    smith::svg_conversion_mode mode = job.mode;
    if (job.bas && !mode.bas) mode.bas.emplace();
    return mode;
}

// Writes the conversion into the job's output, whole or not at all. The
// output's folder is made only when there is something to put in it.
bool convert_into_output(const ConversionJob& job, std::string* not_converted) {
    platform::whole_file_writer file(job.output);
    bool started = false;
    bool written = true;
    const auto start = [&] {
        if (!std::exchange(started, true)) make_output_folder(job.output);
    };
    const smith::svg_conversion_report report =
        smith::convert_svg(job.input, mode_of(job), form_of(job), [&](std::string_view piece) {
            start();
            if (written) written = file.write(piece);
        });
    if (not_converted) *not_converted = smith::not_converted_line(job.input, report);
    if (report.refused) return false;
    start();
    return written && file.commit();
}

platform::Message box(const char* caption, std::string text, platform::MessageIcon icon) {
    return {caption, std::move(text), icon, platform::MessageButtons::ok};
}

// "'/art/a.txt'：1234 个字符": BAS text is ASCII, a character a byte.
std::string size_line(const std::string& output) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(output, error);
    return "'" + output + "'：" + (error ? std::string("?") : std::to_string(size)) + " 个字符";
}

}  // namespace

bool has_svg_extension(const std::string& path) {
    return equals_ascii_lowercased(extension(final_component(path)), ".svg");
}

std::string output_path_for(const std::string& input, const std::string& folder) {
    return folder.empty() ? smith::output_path_beside(input) : smith::output_path_in(folder, input);
}

bool convert_file(const ConversionJob& job, std::string* not_converted) {
    try {
        return convert_into_output(job, not_converted);
    } catch (...) {
        // Whatever went wrong, the user is told the same for this file.
        return false;
    }
}

std::vector<ConversionJob> DropHandler::plan(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (!has_svg_extension(path)) {
            ui_.show_message(
                box("警告", "'" + path + "' 不是SVG后缀！", platform::MessageIcon::warning));
            return {};
        }
    }
    if (paths.empty()) return {};

    std::string folder;
    if (!options_.output_beside_sources()) {
        folder = ui_.choose_folder("选择输出路径...", "");
        if (folder.empty()) return {};
    }
    const bool compressed = options_.compressed();
    smith::svg_conversion_mode mode = options_.conversion_mode();
    const bool bas = options_.bas_output();
    if (bas) mode.bas = options_.bas_placement();

    std::vector<ConversionJob> jobs;
    for (const std::string& path : paths)
        jobs.push_back({path, output_path_for(path, folder), compressed, mode, bas});
    planned_ = jobs.size();
    written_.clear();
    return jobs;
}

void DropHandler::report_failure(const ConversionJob& job) {
    ui_.show_message(box("错误", "'" + job.input + "' 转换失败！", platform::MessageIcon::error));
}

void DropHandler::note_written(const ConversionJob& job) {
    written_.push_back(job);
}

void DropHandler::note_not_converted(std::string line) {
    if (!line.empty()) not_converted_.push_back(std::move(line));
}

void DropHandler::report_done() {
    const std::vector<ConversionJob> written = std::exchange(written_, {});
    std::vector<std::string> not_converted = std::exchange(not_converted_, {});
    if (show_bas_ && planned_ == 1 && written.size() == 1 && written[0].bas) {
        show_bas_(written[0], not_converted.empty() ? std::string() : not_converted[0]);
        return;
    }
    std::string text = "转换成功！";
    const auto paragraph = [&text](const std::vector<std::string>& lines) {
        if (!lines.empty()) text += "\n";
        for (const std::string& line : lines) text += "\n" + line;
    };
    std::vector<std::string> sizes;
    for (const ConversionJob& job : written)
        if (job.bas) sizes.push_back(size_line(job.output));
    paragraph(sizes);
    paragraph(not_converted);
    ui_.show_message(box("信息", std::move(text), platform::MessageIcon::information));
}

void DropHandler::handle(const std::vector<std::string>& paths) {
    const std::vector<ConversionJob> jobs = plan(paths);
    if (jobs.empty()) return;
    for (const ConversionJob& job : jobs) {
        std::string line;
        if (convert_file(job, &line))
            note_written(job);
        else
            report_failure(job);
        note_not_converted(std::move(line));
    }
    report_done();
}

}  // namespace shapesmith
