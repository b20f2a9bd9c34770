// Shape scripts as files: the bytes that the converters have always written
// through a text-mode wide file stream, CR LF line ends, one byte per
// character, no byte-order mark.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "shape_script/shape_script_writer.h"

namespace smith {

/// text as the file holds it: each '\n' becomes "\r\n", each character one byte
/// (shape scripts are ASCII; anything else would be written as '?').
std::string shape_script_file_bytes(std::wstring_view text);

/// The file bytes of store written in form. Throws shape_script_error.
std::string render_shape_script(const agg::svg::path_renderer& store, ShapeScriptForm form);

/// Creates or replaces the file at path with bytes; false when it cannot be written.
bool write_shape_script_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace smith
