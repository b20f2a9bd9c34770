#include "shape_script/shape_script_file.h"

#include <algorithm>

#include "shape_script/drawing_writer.h"
#include "shape_script/script_frame.h"

namespace smith {

namespace {

// One character as the file holds it: a line feed as CR LF, anything beyond
// ASCII as '?'.
void append_file_char(std::string& bytes, wchar_t c) {
    if (c == L'\n') {
        bytes += "\r\n";
    } else {
        bytes += c >= 0 && c < 0x80 ? static_cast<char>(c) : '?';
    }
}

}  // namespace

script_file_bytes::script_file_bytes(script_byte_sink sink, std::size_t piece_size)
    : sink_(std::move(sink)), piece_size_(piece_size) {
    bytes_.reserve(piece_size + piece_size / 8);
}

void script_file_bytes::pass_on_if_full() {
    if (bytes_.size() < piece_size_) return;
    sink_(bytes_);
    bytes_.clear();
}

void script_file_bytes::put_text(std::string_view text) {
    while (!text.empty()) {
        const std::string_view part = text.substr(0, piece_size_);
        text.remove_prefix(part.size());
        const bool plain =
            std::all_of(part.begin(), part.end(), [](char c) { return c >= 0 && c != '\n'; });
        if (plain) {
            bytes_ += part;
        } else {
            for (char c : part) append_file_char(bytes_, static_cast<wchar_t>(c));
        }
        pass_on_if_full();
    }
}

void script_file_bytes::end_line() {
    append_file_char(bytes_, L'\n');
    pass_on_if_full();
}

void script_file_bytes::finish() {
    if (!bytes_.empty()) sink_(bytes_);
    bytes_.clear();
}

std::string shape_script_file_bytes(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text) append_file_char(bytes, c);
    return bytes;
}

void write_shape_script(const smith::svg::path_store& store, ShapeScriptForm form,
                        const script_byte_sink& sink) {
    script_file_bytes bytes(sink);
    ShapeScriptWriter::write(store, bytes, ShapeScriptOptions{form});
    bytes.finish();
}

void write_drawing_script(const drawing& picture, ShapeScriptForm form,
                          const script_byte_sink& sink) {
    script_file_bytes bytes(sink);
    write_drawing(picture, bytes, form);
    bytes.finish();
}

void write_drawing_script_as_made(ShapeScriptForm form, double tolerance, const path_source& paths,
                                  const script_byte_sink& sink) {
    script_file_bytes bytes(sink);
    write_drawing_as_made(bytes, form, tolerance, paths);
    bytes.finish();
}

void write_script_file_trailer(ShapeScriptForm form, const script_byte_sink& sink) {
    script_file_bytes bytes(sink);
    write_script_trailer(bytes, form);
    bytes.finish();
}

std::string render_shape_script(const smith::svg::path_store& store, ShapeScriptForm form) {
    std::string bytes;
    write_shape_script(store, form, [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

}  // namespace smith
