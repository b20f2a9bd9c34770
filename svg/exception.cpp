#include "svg/exception.h"

#include <cstdarg>
#include <cstdio>

namespace smith::svg {

exception::exception(const char* fmt, ...) {
    char buf[4096];
    va_list args;
    va_start(args, fmt);
    // vsnprintf never writes past the buffer and always terminates it.
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    msg_ = n < 0 ? std::string() : std::string(buf);
}

void warning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
}

}  // namespace smith::svg
