// Runs a program of ours as a user would: arguments, standard input, extra
// environment, with its output and exit status captured.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ProcessResult {
    int exit_status = -1;  ///< -1 when the program did not exit normally
    std::string out;
    std::string err;
};

/// Runs argv[0] with argv, stdin_text as its standard input and env added to
/// the environment, in working_dir when it is not empty.
ProcessResult run_process(const std::vector<std::string>& argv, const std::string& stdin_text,
                          const std::vector<std::pair<std::string, std::string>>& env = {},
                          const std::string& working_dir = "");

/// Starts argv[0] like run_process, with no input, for a program that waits
/// for a user at its end: checks done every few milliseconds and stops the
/// program once it holds or after timeout. True when done held.
bool run_until(const std::vector<std::string>& argv,
               const std::vector<std::pair<std::string, std::string>>& env,
               const std::function<bool()>& done, std::chrono::milliseconds timeout);

/// The whole content of a file, or an empty text when it cannot be read.
std::string read_file(const std::string& path);

/// Writes text to path, replacing it.
void write_file(const std::string& path, const std::string& text);

/// A fresh, empty folder under the system's temporary folder.
std::string make_temp_dir();

}  // namespace test_support
