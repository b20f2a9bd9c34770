// What the smiths' dialogs share beyond the desktop interface: the keys that
// must not close them, and their icons written as files for installing.
#pragma once

#include <QImage>
#include <QString>

#include <string>

class QKeyEvent;

namespace platform {

/// Escape would cancel a dialog and Enter accept it; the smiths' dialogs
/// close only through their close button. Accepts the event and returns true
/// for those keys, so the dialog's own handler can stop there.
bool swallow_closing_key(QKeyEvent* event);

/// The language the user reads, as a tag ("zh-CN"), from the locale Qt
/// takes from the environment (or a default a test sets); "en" in the C
/// locale. Drawings that offer text per language show the user's.
std::string user_language();

/// The main of a program that writes an application's icon as the PNG files
/// of the hicolor icon theme, FOLDER/hicolor/NxN/apps/NAME.png for each size
/// N on its command line (argv: FOLDER SIZE...). paint draws the icon at a
/// size; no screen is needed.
int write_icon_theme_files(int argc, char** argv, const QString& name, QImage (*paint)(int size));

}  // namespace platform
