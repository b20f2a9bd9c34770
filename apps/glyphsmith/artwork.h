// Glyphsmith's application icon, drawn in code: a letter on a page with its
// outline points showing, as a font editor shows a glyph.
#pragma once

#include <QIcon>
#include <QImage>

namespace glyphsmith {

/// The icon, size by size pixels.
QImage app_icon_image(int size);

/// The icon at the sizes desktops ask for.
QIcon app_icon();

/// The square sizes app_icon holds (and the build installs).
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace glyphsmith
