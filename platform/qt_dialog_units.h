// Dialog units measured on a Qt font (see platform/dialog_units.h).
#pragma once

#include <QRect>

#include "platform/dialog_units.h"

class QFont;

namespace platform {

/// The base units of font, measured as the Windows dialog manager measures them.
DialogBaseUnits dialog_base_units_of(const QFont& font);

/// A rectangle given in dialog units (x, y, width, height), in pixels.
QRect dialog_rect(int x, int y, int width, int height, DialogBaseUnits base);

}  // namespace platform
