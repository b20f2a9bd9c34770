#include "platform/qt_dialog_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string user_language() {
    const QLocale locale;
    if (locale.language() == QLocale::C) return "en";
    return locale.bcp47Name().toStdString();
}

bool swallow_closing_key(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return true;
        default:
            return false;
    }
}

int write_icon_theme_files(int argc, char** argv, const QString& name, QImage (*paint)(int size)) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    // No screen is needed to paint into images.
    int qt_argc = 3;
    char platform_option[] = "-platform";
    char offscreen[] = "offscreen";
    char* qt_argv[] = {argv[0], platform_option, offscreen, nullptr};
    QGuiApplication app(qt_argc, qt_argv);

    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QString("%1/hicolor/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + "/" + name + ".png";
        if (!QDir().mkpath(folder) || !paint(size).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

}  // namespace platform
