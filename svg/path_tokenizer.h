// Cuts path data, point lists and view boxes into tokens: a command letter,
// a number, or a command letter with the number that follows it.
#pragma once

namespace smith::svg {

class path_tokenizer {
public:
    /// Starts reading text (kept by pointer: it must outlive the reading).
    void set_path_str(const char* text);

    /// Moves to the next token; false at the end of the text or with no text set.
    bool next();

    /// Reads the next argument of command cmd: a number without a new command letter.
    double next(char cmd);

    /// The most recent command letter, 0 before the first.
    char last_command() const { return last_command_; }
    /// The most recent number, 0 before the first.
    double last_number() const { return last_number_; }

private:
    void skip_to_token();
    void read_number();

    const char* text_ = nullptr;
    const char* end_ = nullptr;  ///< the text's terminating NUL
    char last_command_ = 0;
    double last_number_ = 0.0;
};

}  // namespace smith::svg
