// The SVG reader's single error type: one message, formatted printf-style.
#pragma once

#include <exception>
#include <string>

namespace agg {
namespace svg {

class exception : public std::exception {
public:
    /// Formats the message into a 4096-byte buffer; longer text is cut off there.
    explicit exception(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    /// The formatted message.
    const char* msg() const noexcept { return msg_.c_str(); }
    const char* what() const noexcept override { return msg_.c_str(); }

private:
    std::string msg_;
};

}  // namespace svg
}  // namespace agg
