// Where the shape writer's text goes. The writer produces ASCII lines; an
// output either widens them into a wide stream (the writer's public form) or
// turns them into file bytes as they come (script_file_bytes).
#pragma once

#include <ostream>
#include <string_view>

namespace smith {

class script_output {
public:
    virtual ~script_output() = default;
    /// Appends ASCII text, which holds no line end, to the current line.
    virtual void put_text(std::string_view text) = 0;
    /// Ends the current line.
    virtual void end_line() = 0;
};

/// Text widened into a wide stream, each line ended by '\n' and flushed.
class wide_stream_output : public script_output {
public:
    explicit wide_stream_output(std::wostream& out) : out_(out) {}
    void put_text(std::string_view text) override;
    void end_line() override { out_ << std::endl; }

private:
    std::wostream& out_;
};

}  // namespace smith
