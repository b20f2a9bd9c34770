#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A replaced file keeps the permissions the old one had; a new one gets the
// usual ones for the user's umask.
void copy_mode(int fd, const std::string& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
}

}  // namespace

bool write_file_whole(const std::string& path, std::string_view bytes, std::string& error) {
    whole_file_writer file(path);
    if (file.write(bytes) && file.commit()) return true;
    error = file.error();
    return false;
}

whole_file_writer::whole_file_writer(std::string path) : path_(std::move(path)) {}

whole_file_writer::~whole_file_writer() {
    discard();
}

bool whole_file_writer::open() {
    temp_ = directory_of(path_) + "/.smith-XXXXXX";
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        temp_.clear();
        return false;
    }
    copy_mode(fd_, path_);
    return true;
}

void whole_file_writer::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool whole_file_writer::write(std::string_view bytes) {
    if (failed_) return false;
    if (fd_ < 0 && !open()) {
        failed_ = true;
        return false;
    }
    if (!write_all(fd_, bytes)) {
        error_ = std::strerror(errno);
        failed_ = true;
        discard();
        return false;
    }
    return true;
}

bool whole_file_writer::commit() {
    if (!write({})) return false;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 || ::rename(temp_.c_str(), path_.c_str()) != 0) {
        error_ = std::strerror(errno);
        failed_ = true;
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

}  // namespace platform
