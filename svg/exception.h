// The SVG reader's two failure channels: the error that ends a parse, and a
// diagnostic line for oddities that reading passes over.
#pragma once

#include <exception>
#include <string>

namespace smith::svg {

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

/// Writes one diagnostic line (a recoverable oddity) to standard error; reading goes on.
void warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace smith::svg
