// Shape scripts as files: the bytes that the converters have always written
// through a text-mode wide file stream, CR LF line ends, one byte per
// character, no byte-order mark.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "drawing/drawing.h"
#include "shape_script/drawing_writer.h"
#include "shape_script/script_output.h"
#include "shape_script/shape_script_writer.h"

namespace smith {

/// Receives the file bytes of a script in pieces, in order.
using script_byte_sink = std::function<void(std::string_view)>;

/// Turns the writer's lines into file bytes as they come, so no copy of the
/// whole text is ever held. Full pieces go to the sink; finish() hands over
/// the rest.
class script_file_bytes : public script_output {
public:
    /// Bytes gather in memory up to piece_size before the sink gets them.
    explicit script_file_bytes(script_byte_sink sink, std::size_t piece_size = 64 * 1024);

    void put_text(std::string_view text) override;
    void end_line() override;

    /// Hands the bytes not yet passed on to the sink.
    void finish();

private:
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

/// Writes the file bytes of a resolved drawing in form to sink, in pieces.
/// Throws shape_script_error before the first byte when it cannot be written.
void write_drawing_script(const drawing& picture, ShapeScriptForm form,
                          const script_byte_sink& sink);

/// Writes the file bytes of a script form (not the compressed one) of a
/// drawing whose paths paths makes while they are written, to sink in pieces.
void write_drawing_script_as_made(ShapeScriptForm form, double tolerance, const path_source& paths,
                                  const script_byte_sink& sink);

/// Writes the file bytes of the lines after a script of form (see
/// write_script_trailer) to sink.
void write_script_file_trailer(ShapeScriptForm form, const script_byte_sink& sink);

/// The file bytes of store written in form. Throws shape_script_error.
std::string render_shape_script(const smith::svg::path_store& store, ShapeScriptForm form);

}  // namespace smith
