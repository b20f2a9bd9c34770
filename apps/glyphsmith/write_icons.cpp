// Writes Glyphsmith's icon as the PNG files of the hicolor icon theme, for
// installing: FOLDER/hicolor/NxN/apps/glyphsmith.png for each size N given.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "apps/glyphsmith/artwork.h"

int main(int argc, char** argv) {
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
        const QString file = folder + "/glyphsmith.png";
        if (!QDir().mkpath(folder) || !glyphsmith::app_icon_image(size).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
