// The error of every reader of our output forms: what is wrong, and where.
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

    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_;
    int column_;
};

}  // namespace smith::render
