#include "shape_script/shape_script_file.h"

#include <fstream>
#include <sstream>

namespace smith {

std::string shape_script_file_bytes(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 32);
    for (wchar_t c : text) {
        if (c == L'\n') {
            bytes += "\r\n";
        } else {
            bytes += c >= 0 && c < 0x80 ? static_cast<char>(c) : '?';
        }
    }
    return bytes;
}

std::string render_shape_script(const agg::svg::path_renderer& store, ShapeScriptForm form) {
    std::wostringstream text;
    ShapeScriptWriter::write(store, text, ShapeScriptOptions{form});
    return shape_script_file_bytes(text.str());
}

bool write_shape_script_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

}  // namespace smith
