// What every smith command and Sketchsmith do with --help and with an
// argument they cannot use, so that the command lines answer alike.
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
/// error; returns kUsageStatus. program is "smith", "smith COMMAND" or
/// "sketchsmith".
int usage_error(std::string_view program, std::string_view message, std::string_view synopsis);

}  // namespace smith
