#include "apps/shapesmith/mode_line.h"

#include <QMouseEvent>

namespace shapesmith {
namespace {

// The colour of a link on the picture's grey: the line reads as something
// to click, not as part of the artwork.
const QColor kLink(22, 96, 170);

}  // namespace

QString mode_line_text(bool bas, bool compressed, bool faithful) {
    QString text = QString::fromUtf8("输出：");
    // BAS replaces either drawing form, whatever the checkbox says.
    if (bas)
        text += QString::fromUtf8("BAS 高级弹幕");
    else if (compressed)
        text += QString::fromUtf8("压缩数据");
    else
        text += QString::fromUtf8("绘图脚本");
    if (faithful) text += QString::fromUtf8(" · 忠实转换");
    return text;
}

ModeLine::ModeLine(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    QPalette link = palette();
    link.setColor(QPalette::WindowText, kLink);
    setPalette(link);
    setToolTip(QString::fromUtf8("点击选择输出（同右键菜单）"));
}

void ModeLine::show_mode(bool bas, bool compressed, bool faithful) {
    setText(mode_line_text(bas, compressed, faithful) + QString::fromUtf8(" ▾"));
}

void ModeLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    event->accept();
    emit clicked(mapToGlobal(QPoint(0, height())));
}

}  // namespace shapesmith
