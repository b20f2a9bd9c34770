#include "apps/glyphsmith/artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>

namespace glyphsmith {
namespace {

// A sans-serif capital A on a 256-unit square: the outer contour and its
// counter, as a font would store them.
const QPointF kOuter[] = {{52, 206},  {110, 50},  {146, 50},  {204, 206},
                          {170, 206}, {156, 166}, {100, 166}, {86, 206}};
const QPointF kCounter[] = {{110, 138}, {146, 138}, {128, 84}};

QPainterPath contour(const QPointF* points, int count) {
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i) path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

QPainterPath letter() {
    QPainterPath path = contour(kOuter, std::size(kOuter));
    path.addPath(contour(kCounter, std::size(kCounter)));
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

}  // namespace

QImage app_icon_image(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    const qreal line = std::max(8.0, 256.0 / size);

    p.setPen(QPen(QColor(88, 88, 88), line));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(16, 16, 224, 224), 28, 28);

    // The baseline the letter stands on.
    p.setPen(QPen(QColor(230, 120, 30), line * 0.6));
    p.drawLine(QPointF(30, 206), QPointF(226, 206));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(32, 32, 32));
    p.drawPath(letter());

    if (size >= 32) {
        // The outline's points, as a font editor marks them.
        p.setBrush(QColor(52, 140, 220));
        const qreal mark = 14;
        for (const QPointF& at : kOuter)
            p.drawRect(QRectF(at.x() - mark / 2, at.y() - mark / 2, mark, mark));
        for (const QPointF& at : kCounter) p.drawEllipse(at, mark / 2, mark / 2);
    }
    return image;
}

QIcon app_icon() {
    QIcon icon;
    for (int size : kIconSizes) icon.addPixmap(QPixmap::fromImage(app_icon_image(size)));
    return icon;
}

}  // namespace glyphsmith
