// Shapesmith's own artwork, drawn in code: the picture that invites a drop
// and the application icon.
#pragma once

#include <QIcon>
#include <QImage>

namespace shapesmith {

/// The picture's natural size in pixels.
inline constexpr int kDropPictureWidth = 295;
inline constexpr int kDropPictureHeight = 186;

/// The band between the caption and the frame's lower edge, in the
/// picture's natural pixels: the dialog puts the line that says what a drop
/// will produce there.
inline constexpr int kModeLineTop = 146;
inline constexpr int kModeLineBottom = 174;

/// The drop picture on the dialog's grey: a dashed rounded frame, a document
/// and a one-line caption, at device_pixel_ratio times its natural size.
QImage drop_picture_image(qreal device_pixel_ratio = 1);

/// The application icon, size by size pixels.
QImage app_icon_image(int size);

/// The application icon at the sizes desktops ask for.
QIcon app_icon();

/// The square sizes app_icon holds (and the build installs).
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

}  // namespace shapesmith
