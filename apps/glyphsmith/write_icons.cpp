// Writes the application icon as the PNG files a desktop's hicolor theme
// holds: OUTPUT_DIR/NxN/apps/glyphsmith.png for every size. Run by the build.
#include <QDir>
#include <QString>
#include <cstdio>

#include "apps/glyphsmith/artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: glyphsmith_icons OUTPUT_DIR\n", stderr);
        return 2;
    }
    for (int size : glyphsmith::kIconSizes) {
        const QString folder =
            QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(folder) ||
            !glyphsmith::app_icon_image(size).save(folder + "/glyphsmith.png")) {
            std::fprintf(stderr, "glyphsmith_icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
