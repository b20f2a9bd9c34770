// What every smith command does with --help and with an argument it cannot
// use, so that the commands answer alike.
#pragma once

#include <string_view>

namespace smith {

/// The exit status of a usage error.
inline constexpr int kUsageStatus = 2;

/// True for the options that ask for help: --help and -h.
bool is_help_option(std::string_view arg);

/// Prints the synopsis and the details after it on standard output; returns
/// 0, the exit status of a help request.
int print_help(std::string_view synopsis, std::string_view details);

/// Prints "PROGRAM: MESSAGE", the synopsis and where the help is on standard
/// error; returns kUsageStatus. program is "smith" or "smith COMMAND".
int usage_error(std::string_view program, std::string_view message, std::string_view synopsis);

}  // namespace smith
