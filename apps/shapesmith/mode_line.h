// The line under the picture's caption that says what a drop will produce;
// a click on it opens the picture's menu, where the output is chosen.
#pragma once

#include <QLabel>
#include <QPoint>

namespace shapesmith {

/// What a drop writes: "输出：" and the form ("BAS 高级弹幕" over "压缩数据"
/// over "绘图脚本"), then " · 忠实转换" when the faithful conversion is on.
QString mode_line_text(bool bas, bool compressed, bool faithful);

class ModeLine : public QLabel {
    Q_OBJECT

public:
    explicit ModeLine(QWidget* parent = nullptr);

    /// Shows the output, with a mark that the line opens a menu.
    void show_mode(bool bas, bool compressed, bool faithful);

signals:
    /// A left click; at is the line's bottom left corner on the screen.
    void clicked(QPoint at);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace shapesmith
