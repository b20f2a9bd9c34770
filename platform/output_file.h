// Writing an output file whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Writes bytes to a temporary file beside path and renames it into place once
/// everything was written and closed. On failure nothing is left behind, an
/// earlier file of that name is untouched, and error says why.
bool write_file_whole(const std::string& path, std::string_view bytes, std::string& error);

/// The same, for output that arrives in pieces: the temporary file is made at
/// the first piece (or at commit), and only commit puts it in place. Destroyed
/// without a successful commit, it leaves nothing behind.
class whole_file_writer {
public:
    explicit whole_file_writer(std::string path);
    ~whole_file_writer();
    whole_file_writer(const whole_file_writer&) = delete;
    whole_file_writer& operator=(const whole_file_writer&) = delete;

    /// Appends bytes; false (with error() set) once anything has failed.
    bool write(std::string_view bytes);
    /// Closes the file and renames it into place; false with error() set.
    bool commit();
    /// Why the last write or the commit failed.
    const std::string& error() const { return error_; }

private:
    bool open();
    void discard();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
    std::string error_;
};

}  // namespace platform
