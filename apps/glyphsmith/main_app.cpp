#include "apps/glyphsmith/main_app.h"

#include <string>

#include "apps/glyphsmith/artwork.h"
#include "apps/glyphsmith/main_form_dlg.h"
#include "platform/editor.h"
#include "platform/qt_desktop_ui.h"

MainApp::MainApp(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: Qt would append it to the caption, which already
    // names the program.
    setApplicationName("glyphsmith");
    setDesktopFileName("glyphsmith");
    setWindowIcon(glyphsmith::app_icon());
}

int MainApp::run() {
    platform::QtDesktopUi ui;
    MainFormDlg dialog(ui, [](const std::string& path) {
        std::string error;
        return platform::start_desktop_editor(path, error);
    });
    ui.set_owner(&dialog);
    dialog.exec();
    return 0;
}
