// The one error of the render stage: input a reader refuses, at its line and
// column, or a fault with no place in the text (a binary record's byte, a
// picture too large to paint).
#pragma once

#include <stdexcept>
#include <string>

namespace smith::render {

class read_error : public std::runtime_error {
public:
    /// line and column count from 1; a column counts characters, not bytes.
    read_error(int line, int column, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                             ": " + what),
          line_(line),
          column_(column) {}

    /// A fault with no line and column; both are 0.
    explicit read_error(const std::string& what) : std::runtime_error(what) {}

    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_ = 0;
    int column_ = 0;
};

}  // namespace smith::render
