// The dialog's picture, the one place that takes files dragged from a file
// manager: it accepts local files only and hands their paths on in order.
#pragma once

#include <QLabel>
#include <string>
#include <vector>

class QMimeData;

namespace shapesmith {

class DropPicture : public QLabel {
    Q_OBJECT

public:
    explicit DropPicture(QWidget* parent = nullptr);

    /// Off while a drop is being converted, so drops never overlap.
    void set_accepting(bool accepting) { accepting_ = accepting; }

signals:
    /// The dropped files' paths, in the order the file manager gave them.
    void files_dropped(const std::vector<std::string>& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptable(const QMimeData* data) const;

    bool accepting_ = true;
};

}  // namespace shapesmith
