#include "font_data/export_file.h"

#include <algorithm>

namespace smith {

std::string exportFileBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(2 + text.size() * 2);
    writeExportBytes(text, [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

bool writeExportBytes(std::u16string_view text,
                      const std::function<bool(std::string_view)>& write) {
    return write("\xFF\xFE") && writeExportUnits(text, write);
}

bool writeExportUnits(std::u16string_view text,
                      const std::function<bool(std::string_view)>& write) {
    constexpr std::size_t piece_units = 32 * 1024;
    char piece[2 * piece_units];
    while (!text.empty()) {
        const std::size_t n = std::min(text.size(), piece_units);
        for (std::size_t i = 0; i < n; ++i) {
            piece[2 * i] = static_cast<char>(text[i] & 0xFF);
            piece[2 * i + 1] = static_cast<char>(text[i] >> 8);
        }
        if (!write(std::string_view(piece, 2 * n))) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::function<bool(std::u16string_view)> exportBytesSink(
    std::function<bool(std::string_view)> write) {
    return [write = std::move(write), started = false](std::u16string_view part) mutable {
        if (!started) {
            started = true;
            if (!write("\xFF\xFE")) return false;
        }
        return writeExportUnits(part, write);
    };
}

}  // namespace smith
