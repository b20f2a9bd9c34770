#include "shape_script/shape_script_file.h"

#include <algorithm>
#include <fstream>
#include <ostream>

namespace smith {

script_bytes_buf::script_bytes_buf(script_byte_sink sink, std::size_t piece_size)
    : sink_(std::move(sink)), piece_size_(piece_size) {
    bytes_.reserve(piece_size + piece_size / 8);
}

void script_bytes_buf::append(wchar_t c) {
    if (c == L'\n') {
        bytes_ += "\r\n";
    } else {
        bytes_ += c >= 0 && c < 0x80 ? static_cast<char>(c) : '?';
    }
}

void script_bytes_buf::pass_on_if_full() {
    if (bytes_.size() < piece_size_) return;
    sink_(bytes_);
    bytes_.clear();
}

script_bytes_buf::int_type script_bytes_buf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    append(traits_type::to_char_type(c));
    pass_on_if_full();
    return c;
}

std::streamsize script_bytes_buf::xsputn(const wchar_t* s, std::streamsize n) {
    for (std::streamsize i = 0; i < n; ++i) append(s[i]);
    pass_on_if_full();
    return n;
}

void script_bytes_buf::put_text(std::string_view text) {
    while (!text.empty()) {
        const std::string_view part = text.substr(0, piece_size_);
        text.remove_prefix(part.size());
        const bool plain =
            std::all_of(part.begin(), part.end(), [](char c) { return c >= 0 && c != '\n'; });
        if (plain) {
            bytes_ += part;
        } else {
            for (char c : part) append(static_cast<wchar_t>(c));
        }
        pass_on_if_full();
    }
}

void script_bytes_buf::put_line(std::string_view line) {
    put_text(line);
    append(L'\n');
    pass_on_if_full();
}

void script_bytes_buf::finish() {
    if (!bytes_.empty()) sink_(bytes_);
    bytes_.clear();
}

std::string shape_script_file_bytes(std::wstring_view text) {
    std::string bytes;
    script_bytes_buf buf([&bytes](std::string_view piece) { bytes += piece; });
    buf.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    buf.finish();
    return bytes;
}

void write_shape_script(const smith::svg::path_store& store, ShapeScriptForm form,
                        const script_byte_sink& sink) {
    // The writer flushes after every line; this buffer passes bytes on in
    // pieces whatever the flushes, which changes no byte of the file.
    script_bytes_buf buf(sink);
    std::wostream text(&buf);
    // A failing sink (or allocation) must stop the writer, not leave it
    // writing into a stream that silently drops the rest.
    text.exceptions(std::ios::badbit);
    ShapeScriptWriter::write(store, text, ShapeScriptOptions{form});
    buf.finish();
}

std::string render_shape_script(const smith::svg::path_store& store, ShapeScriptForm form) {
    std::string bytes;
    write_shape_script(store, form, [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

bool write_shape_script_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

}  // namespace smith
