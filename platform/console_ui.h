// What a console program asks of the desktop: choosing a file, a yes/no
// question, a pause, and opening a file in the user's editor. Programs take the
// interface, so tests can answer in their place; StdioConsoleUi answers through
// standard input and output.
#pragma once

#include <iosfwd>
#include <string>

namespace platform {

/// The open-file dialog's set-up: a title and one filter.
struct OpenFileRequest {
    std::string title;
    std::string filter_description;
    std::string filter_pattern;  ///< such as "*.svg"
};

class ConsoleUi {
public:
    virtual ~ConsoleUi() = default;
    /// Prints one line and flushes.
    virtual void print_line(const std::string& text) = 0;
    /// The path of an existing file, or an empty text when the user cancelled.
    virtual std::string choose_open_file(const OpenFileRequest& request) = 0;
    /// True when the user answered yes.
    virtual bool ask_yes_no(const std::string& caption, const std::string& text) = 0;
    /// Waits until the user lets the program go on.
    virtual void pause() = 0;
    /// Opens path in the user's text editor and waits until it is closed.
    virtual void open_in_editor(const std::string& path) = 0;
};

/// Answers through a text stream pair: one line of input per question. An empty
/// line or the end of input cancels a choice and answers no.
class StdioConsoleUi : public ConsoleUi {
public:
    StdioConsoleUi(std::istream& in, std::ostream& out);
    void print_line(const std::string& text) override;
    std::string choose_open_file(const OpenFileRequest& request) override;
    bool ask_yes_no(const std::string& caption, const std::string& text) override;
    void pause() override;
    void open_in_editor(const std::string& path) override;

private:
    bool read_line(std::string& line);

    std::istream& in_;
    std::ostream& out_;
};

}  // namespace platform
