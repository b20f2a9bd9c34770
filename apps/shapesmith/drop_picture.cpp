#include "apps/shapesmith/drop_picture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace shapesmith {
namespace {

// The file's name as the system spells it, byte for byte, so names that are
// not UTF-8 still open.
std::string local_path(const QUrl& url) {
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

}  // namespace

DropPicture::DropPicture(QWidget* parent) : QLabel(parent) {
    setAcceptDrops(true);
}

bool DropPicture::acceptable(const QMimeData* data) const {
    if (!accepting_ || !data->hasUrls() || data->urls().isEmpty()) return false;
    for (const QUrl& url : data->urls())
        if (!url.isLocalFile()) return false;
    return true;
}

void DropPicture::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptable(event->mimeData())) event->acceptProposedAction();
}

void DropPicture::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptable(event->mimeData())) event->acceptProposedAction();
}

void DropPicture::dropEvent(QDropEvent* event) {
    if (!acceptable(event->mimeData())) return;
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) paths.push_back(local_path(url));
    event->acceptProposedAction();
    emit files_dropped(paths);
}

}  // namespace shapesmith
