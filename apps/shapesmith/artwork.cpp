#include "apps/shapesmith/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>

namespace shapesmith {
namespace {

const QColor kGround(240, 240, 240);
const QColor kFrame(150, 150, 150);
const QColor kDocumentFill(208, 208, 208);
const QColor kDocumentLine(140, 140, 140);
const QColor kCaption(96, 96, 96);

// A page with its top right corner folded over, in the box x, y, w, h.
QPainterPath page_outline(qreal x, qreal y, qreal w, qreal h, qreal fold) {
    QPainterPath page;
    page.moveTo(x, y);
    page.lineTo(x + w - fold, y);
    page.lineTo(x + w, y + fold);
    page.lineTo(x + w, y + h);
    page.lineTo(x, y + h);
    page.closeSubpath();
    return page;
}

QPainterPath page_fold(qreal x, qreal y, qreal w, qreal fold) {
    QPainterPath corner;
    corner.moveTo(x + w - fold, y);
    corner.lineTo(x + w - fold, y + fold);
    corner.lineTo(x + w, y + fold);
    return corner;
}

void draw_frame(QPainter& p) {
    QPen pen(kFrame, 2);
    pen.setDashPattern({4, 3});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(10, 10, kDropPictureWidth - 20, kDropPictureHeight - 20), 12, 12);
}

void draw_document(QPainter& p) {
    const qreal w = 46, h = 58, fold = 14;
    const qreal x = (kDropPictureWidth - w) / 2, y = 34;
    p.setPen(QPen(kDocumentLine, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kDocumentFill);
    p.drawPath(page_outline(x, y, w, h, fold));
    p.setBrush(Qt::NoBrush);
    p.drawPath(page_fold(x, y, w, fold));
    // Lines of text on the page.
    p.setPen(QPen(kDocumentLine, 2));
    for (int line = 0; line < 3; ++line) {
        const qreal ly = y + 28 + line * 9;
        p.drawLine(QPointF(x + 9, ly), QPointF(x + w - 9 - (line == 2 ? 10 : 0), ly));
    }
}

void draw_caption(QPainter& p) {
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(kCaption);
    p.drawText(QRectF(12, 112, kDropPictureWidth - 24, 32), Qt::AlignCenter,
               QString::fromUtf8("请将 SVG 文件拖放到这里"));
}

}  // namespace

QImage drop_picture_image(qreal device_pixel_ratio) {
    QImage image(qRound(kDropPictureWidth * device_pixel_ratio),
                 qRound(kDropPictureHeight * device_pixel_ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(device_pixel_ratio);
    image.fill(kGround);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw_frame(p);
    draw_document(p);
    draw_caption(p);
    return image;
}

QImage app_icon_image(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 256-unit square; small sizes drop the finer strokes.
    p.scale(size / 256.0, size / 256.0);
    const qreal line = std::max(10.0, 256.0 / size);

    p.setPen(QPen(QColor(88, 88, 88), line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(page_outline(40, 16, 176, 224, 56));
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(page_fold(40, 16, 176, 56));

    // A shape made of curves, the kind of drawing the program converts.
    QPainterPath shape;
    shape.moveTo(72, 200);
    shape.cubicTo(72, 120, 110, 96, 150, 112);
    shape.cubicTo(196, 130, 188, 200, 150, 200);
    shape.closeSubpath();
    p.setPen(QPen(QColor(22, 96, 170), line * 0.8));
    p.setBrush(QColor(52, 140, 220));
    p.drawPath(shape);

    if (size >= 32) {
        // A curve handle, as a drawing program shows it.
        p.setPen(QPen(QColor(230, 120, 30), line * 0.6));
        p.drawLine(QPointF(72, 200), QPointF(72, 120));
        p.setBrush(QColor(230, 120, 30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(72, 120), 14, 14);
        p.drawRect(QRectF(60, 188, 24, 24));
    }
    return image;
}

QIcon app_icon() {
    QIcon icon;
    for (int size : kIconSizes) icon.addPixmap(QPixmap::fromImage(app_icon_image(size)));
    return icon;
}

}  // namespace shapesmith
