#include "support/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace test_support {
namespace {

std::string temp_file(const std::string& dir, const char* name, const std::string& content) {
    const std::string path = dir + "/" + name;
    write_file(path, content);
    return path;
}

// Starts argv[0] with the three standard streams on these files.
pid_t start_process(const std::vector<std::string>& argv, const std::string& in,
                    const std::string& out, const std::string& err,
                    const std::vector<std::pair<std::string, std::string>>& env,
                    const std::string& working_dir) {
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(in.c_str(), O_RDONLY), 0);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const std::string& stdin_text,
                          const std::vector<std::pair<std::string, std::string>>& env,
                          const std::string& working_dir) {
    const std::string io = make_temp_dir();
    const std::string in = temp_file(io, "stdin", stdin_text);
    const std::string out = io + "/stdout";
    const std::string err = io + "/stderr";

    const pid_t pid = start_process(argv, in, out, err, env, working_dir);
    int status = 0;
    waitpid(pid, &status, 0);

    ProcessResult result;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_file(out);
    result.err = read_file(err);
    std::filesystem::remove_all(io);
    return result;
}

bool run_until(const std::vector<std::string>& argv,
               const std::vector<std::pair<std::string, std::string>>& env,
               const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const pid_t pid = start_process(argv, "/dev/null", "/dev/null", "/dev/null", env, "");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool exited = false;
    bool held = done();
    while (!held && !exited && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        exited = waitpid(pid, nullptr, WNOHANG) == pid;
        held = done();
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return held;
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string make_temp_dir() {
    std::string dir = (std::filesystem::temp_directory_path() / "smith-test-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    return dir;
}

}  // namespace test_support
