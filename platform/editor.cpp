#include "platform/editor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace platform {
namespace {

std::vector<std::string> split_blanks(const char* text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Starts words[0] with words as its arguments, found along PATH; 0 on failure.
pid_t spawn(std::vector<std::string> words, std::string& error) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = "无法启动编辑器 " + words[0] + ": " + std::strerror(rc);
        return 0;
    }
    return pid;
}

void wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::vector<std::string> editor_command(const std::string& path) {
    std::vector<std::string> argv;
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            argv = split_blanks(value);
            if (!argv.empty()) break;
        }
    }
    if (argv.empty()) argv.push_back("xdg-open");
    argv.push_back(path);
    return argv;
}

bool run_editor(const std::string& path, std::string& error) {
    const pid_t pid = spawn(editor_command(path), error);
    if (pid == 0) return false;
    wait_for(pid);
    return true;
}

std::vector<std::string> desktop_editor_command(const std::string& path) {
    return {"xdg-open", path};
}

bool start_desktop_editor(const std::string& path, std::string& error) {
    const pid_t pid = spawn(desktop_editor_command(path), error);
    if (pid == 0) return false;
    // Waited for on a thread of its own, so that the program does not stay a
    // zombie while the caller goes on.
    std::thread([pid] { wait_for(pid); }).detach();
    return true;
}

}  // namespace platform
