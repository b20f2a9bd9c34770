// What every smith command and Sketchsmith do with --help, with an argument
// they cannot use and with a failure, so that the command lines answer alike.
#pragma once

#include <string_view>

namespace smith {

/// The exit status of a usage error.
inline constexpr int kUsageStatus = 2;

/// The exit status of a failed conversion.
inline constexpr int kFailureStatus = 1;

/// True for a language tag as --language takes it: letters, digits and
/// hyphens, not empty.
bool is_language_tag(std::string_view text);

/// True for the options that ask for help: --help and -h.
bool is_help_option(std::string_view arg);

/// Prints the synopsis and the details after it on standard output; returns
/// 0, the exit status of a help request.
int print_help(std::string_view synopsis, std::string_view details);

/// Prints "PROGRAM: MESSAGE", the synopsis and where the help is on standard
/// error; returns kUsageStatus. program is "smith", "smith COMMAND" or
/// "sketchsmith".
int usage_error(std::string_view program, std::string_view message, std::string_view synopsis);

/// Prints "PROGRAM: FILE: MESSAGE" on standard error, without "FILE: " when
/// file is empty and without the line breaks message ends with; returns
/// kFailureStatus.
int report_failure(std::string_view program, std::string_view file, std::string_view message);

}  // namespace smith
