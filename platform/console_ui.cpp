#include "platform/console_ui.h"

#include <filesystem>
#include <istream>
#include <ostream>

#include "platform/editor.h"

namespace platform {
namespace {

// Terminals quote a path dropped onto them when it holds blanks.
std::string strip_quotes(std::string text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

bool is_yes(const std::string& answer) {
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

}  // namespace

StdioConsoleUi::StdioConsoleUi(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

bool StdioConsoleUi::read_line(std::string& line) {
    if (!std::getline(in_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void StdioConsoleUi::print_line(const std::string& text) {
    out_ << text << '\n' << std::flush;
}

std::string StdioConsoleUi::choose_open_file(const OpenFileRequest& request) {
    out_ << request.title << '\n' << request.filter_description << '\n';
    for (;;) {
        out_ << "> " << std::flush;
        std::string line;
        if (!read_line(line) || line.empty()) {
            out_ << '\n' << std::flush;
            return {};
        }
        const std::string path = strip_quotes(line);
        std::error_code ec;
        // Like the desktop dialog, only an existing file is an answer.
        if (std::filesystem::is_regular_file(path, ec)) return path;
        out_ << "'" << path << "': no such file.\n";
    }
}

bool StdioConsoleUi::ask_yes_no(const std::string& caption, const std::string& text) {
    out_ << "[" << caption << "] " << text << " (y/n) " << std::flush;
    std::string line;
    const bool yes = read_line(line) && is_yes(line);
    if (in_.eof()) out_ << '\n' << std::flush;
    return yes;
}

void StdioConsoleUi::pause() {
    out_ << "按回车键继续. . ." << std::flush;
    std::string line;
    read_line(line);
    out_ << '\n' << std::flush;
}

void StdioConsoleUi::open_in_editor(const std::string& path) {
    std::string error;
    if (!run_editor(path, error)) out_ << error << '\n' << std::flush;
}

}  // namespace platform
