#include "platform/qt_dialog_units.h"

#include <QFont>
#include <QFontMetrics>

namespace platform {

DialogBaseUnits dialog_base_units_of(const QFont& font) {
    const QFontMetrics metrics(font);
    return dialog_base_units(metrics.horizontalAdvance(QString::fromLatin1(kDialogUnitLetters)),
                             metrics.ascent() + metrics.descent());
}

QRect dialog_rect(int x, int y, int width, int height, DialogBaseUnits base) {
    const PixelRect rect = dialog_rect_to_pixels(x, y, width, height, base);
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace platform
