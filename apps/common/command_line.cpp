#include "apps/common/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace smith {

bool is_language_tag(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
    });
}

bool is_help_option(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

int print_help(std::string_view synopsis, std::string_view details) {
    std::fwrite(synopsis.data(), 1, synopsis.size(), stdout);
    std::fwrite(details.data(), 1, details.size(), stdout);
    return 0;
}

int usage_error(std::string_view program, std::string_view message, std::string_view synopsis) {
    std::fprintf(stderr, "%.*s: %.*s\n%.*sTry '%.*s --help' for more information.\n",
                 static_cast<int>(program.size()), program.data(), static_cast<int>(message.size()),
                 message.data(), static_cast<int>(synopsis.size()), synopsis.data(),
                 static_cast<int>(program.size()), program.data());
    return kUsageStatus;
}

int report_failure(std::string_view program, std::string_view file, std::string_view message) {
    while (message.ends_with('\n')) message.remove_suffix(1);
    std::string line(program);
    if (!file.empty()) line.append(": ").append(file);
    line.append(": ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    return kFailureStatus;
}

}  // namespace smith
