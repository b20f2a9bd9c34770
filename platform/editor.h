// Starting the user's text editor on a file.
#pragma once

#include <string>
#include <vector>

namespace platform {

/// The editor's argument vector for path: $VISUAL, else $EDITOR (each split at
/// blanks, so "code -w" works), else xdg-open, with path as the last argument.
std::vector<std::string> editor_command(const std::string& path);

/// Runs editor_command(path) without a shell and waits for it to end. False,
/// with a message in error, when the editor could not be started.
bool run_editor(const std::string& path, std::string& error);

/// The desktop's program for the file, the one a file manager would open it
/// with (xdg-open): a window program has no terminal for $VISUAL or $EDITOR.
std::vector<std::string> desktop_editor_command(const std::string& path);

/// Starts desktop_editor_command(path) without a shell and returns at once;
/// the program is reaped in the background when it ends. False, with a
/// message in error, when it could not be started.
bool start_desktop_editor(const std::string& path, std::string& error);

}  // namespace platform
