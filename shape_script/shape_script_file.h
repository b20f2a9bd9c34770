// Shape scripts as files: the bytes that the converters have always written
// through a text-mode wide file stream, CR LF line ends, one byte per
// character, no byte-order mark.
#pragma once

#include <filesystem>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

#include "shape_script/shape_script_writer.h"

namespace smith {

/// Receives the file bytes of a script in pieces, in order.
using script_byte_sink = std::function<void(std::string_view)>;

/// A wide stream buffer that turns the writer's text into file bytes as it
/// arrives, so no wide copy of the whole text is ever held. Full pieces go to
/// the sink; finish() hands over the rest.
class script_bytes_buf : public std::wstreambuf {
public:
    /// Bytes gather in memory up to piece_size before the sink gets them.
    explicit script_bytes_buf(script_byte_sink sink, std::size_t piece_size = 64 * 1024);

    /// Hands the bytes not yet passed on to the sink.
    void finish();

    /// Takes narrow text: the bytes that writing it widened through the
    /// stream would give, passed on in pieces however long the text is.
    void put_text(std::string_view text);

    /// put_text(line), then the line end.
    void put_line(std::string_view line);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const wchar_t* s, std::streamsize n) override;

private:
    void append(wchar_t c);
    void pass_on_if_full();

    script_byte_sink sink_;
    std::size_t piece_size_;
    std::string bytes_;
};

/// text as the file holds it: each '\n' becomes "\r\n", each character one byte
/// (shape scripts are ASCII; anything else would be written as '?').
std::string shape_script_file_bytes(std::wstring_view text);

/// Writes the file bytes of store in form to sink, in pieces. Throws
/// shape_script_error before the first byte when the store cannot be written.
void write_shape_script(const smith::svg::path_store& store, ShapeScriptForm form,
                        const script_byte_sink& sink);

/// The file bytes of store written in form. Throws shape_script_error.
std::string render_shape_script(const smith::svg::path_store& store, ShapeScriptForm form);

/// Creates or replaces the file at path with bytes; false when it cannot be written.
bool write_shape_script_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace smith
