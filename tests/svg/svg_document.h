// Reads SVG text through the real parser: the text is written to a file in
// the test's temporary folder first, as parse reads files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "svg/svg_parser.h"

namespace svg_test {

/// A store and the title read from one document.
struct document {
    std::unique_ptr<agg::svg::path_renderer> store = std::make_unique<agg::svg::path_renderer>();
    std::string title;
};

/// A fresh file path in the test's temporary folder.
inline std::string temp_path(const char* stem) {
    static std::atomic<int> counter{0};
    // Test cases run as parallel processes: the process id keeps their files apart.
    return testing::TempDir() + "svg_test_" + stem + "_" + std::to_string(getpid()) + "_" +
           std::to_string(counter++) + ".svg";
}

/// Writes bytes to a new temporary file and returns its path.
inline std::string write_temp(const std::string& bytes) {
    const std::string path = temp_path("doc");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

/// Parses the file at path into a new store; parse errors propagate.
inline document read_svg_file(const std::string& path) {
    document d;
    agg::svg::parser p(*d.store);
    p.parse(path.c_str());
    d.title = p.title();
    return d;
}

/// Parses SVG text into a new store; parse errors propagate.
inline document read_svg(const std::string& text) {
    struct remover {
        std::string path;
        ~remover() { std::remove(path.c_str()); }
    } file{write_temp(text)};
    return read_svg_file(file.path);
}

/// The message of the exception that f raises, or "(no exception)".
inline std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const agg::svg::exception& e) {
        return e.msg();
    }
    return "(no exception)";
}

/// The message with which reading text fails, or "(no exception)".
inline std::string read_error(const std::string& text) {
    return error_of([&] { read_svg(text); });
}

/// Wraps content in an svg element.
inline std::string svg(const std::string& content) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\">" + content + "</svg>";
}

}  // namespace svg_test
