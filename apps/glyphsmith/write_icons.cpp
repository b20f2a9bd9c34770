// Writes Glyphsmith's icon as the PNG files of the hicolor icon theme, for
// installing: FOLDER/hicolor/NxN/apps/glyphsmith.png for each size N given.
#include "apps/glyphsmith/artwork.h"
#include "platform/qt_dialog_support.h"

int main(int argc, char** argv) {
    return platform::write_icon_theme_files(argc, argv, "glyphsmith", glyphsmith::app_icon_image);
}
