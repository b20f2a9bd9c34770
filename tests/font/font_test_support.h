// Fonts the font tests read: Debian's packaged fonts and our own fixtures.
#pragma once

#include <filesystem>
#include <string>

#include "font/font_source.h"

namespace smith::test {

inline const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kCantarell =
    "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";
inline const std::filesystem::path kZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

/// A font built by scripts/make-font-fixtures.
inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(SMITH_FONT_FIXTURES_DIR) / name;
}

/// The writers' transform: y flipped by the loader, then moved down by ty.
inline agg::trans_affine shiftedDown(double ty) {
    return agg::trans_affine(1, 0, 0, 1, 0, ty);
}

}  // namespace smith::test
