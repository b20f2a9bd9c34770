// Reads SVG text through the real reader, from memory or from a file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "svg/document_reader.h"

namespace svg_test {

/// A store and the title read from one document.
struct document {
    std::unique_ptr<smith::svg::path_store> store = std::make_unique<smith::svg::path_store>();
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
    smith::svg::document_reader p(*d.store);
    p.parse(path.c_str());
    d.title = p.title();
    return d;
}

/// Parses SVG text into a new store; parse errors propagate.
inline document read_svg(const std::string& text) {
    document d;
    smith::svg::document_reader p(*d.store);
    p.parse_text(text);
    d.title = p.title();
    return d;
}

/// The message of the exception that f raises, or "(no exception)".
inline std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const smith::svg::exception& e) {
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
