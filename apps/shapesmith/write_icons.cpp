// Writes Shapesmith's icon as the PNG files of the hicolor icon theme, for
// installing: FOLDER/hicolor/NxN/apps/shapesmith.png for each size N given.
#include "apps/shapesmith/artwork.h"
#include "platform/qt_dialog_support.h"

int main(int argc, char** argv) {
    return platform::write_icon_theme_files(argc, argv, "shapesmith", shapesmith::app_icon_image);
}
