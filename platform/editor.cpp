#include "platform/editor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace platform {
namespace {

std::vector<std::string> split_blanks(const char* text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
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
    std::vector<std::string> words = editor_command(path);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = "无法启动编辑器 " + words[0] + ": " + std::strerror(rc);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace platform
