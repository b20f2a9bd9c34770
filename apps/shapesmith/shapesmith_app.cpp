#include "apps/shapesmith/shapesmith_app.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>
#include <string>
#include <vector>

#include "apps/shapesmith/artwork.h"
#include "apps/shapesmith/shapesmith_dlg.h"
#include "platform/qt_desktop_ui.h"

namespace {

// Full paths, as a drop gives them, so messages name files unambiguously.
std::vector<std::string> command_line_files(const QStringList& arguments) {
    std::vector<std::string> paths;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        paths.push_back(
            QFile::encodeName(QFileInfo(arguments[i]).absoluteFilePath()).toStdString());
    return paths;
}

}  // namespace

CShapesmithApp::CShapesmithApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("shapesmith");
    setDesktopFileName("shapesmith");
    setWindowIcon(shapesmith::app_icon());
}

int CShapesmithApp::run() {
    platform::QtDesktopUi ui;
    CShapesmithDlg dialog(ui);
    ui.set_owner(&dialog);
    const std::vector<std::string> files = command_line_files(arguments());
    if (!files.empty())
        QTimer::singleShot(0, &dialog, [&dialog, files] { dialog.drop_files(files); });
    dialog.exec();
    return 0;
}
