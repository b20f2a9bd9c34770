// Glyphsmith's start as a user sees it, ending at the first painted window:
// the application, the installed-font list, the dialog, its first paint.
// Measured from outside (bench/measure) as the whole process's time.
//
// usage: first_window
#include <QEvent>
#include <QTimer>

#include "apps/glyphsmith/main_app.h"
#include "apps/glyphsmith/main_form_dlg.h"
#include "platform/qt_desktop_ui.h"

namespace {

// Quits once the watched window has painted itself.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    MainApp app(argc, argv);
    platform::QtDesktopUi ui;
    MainFormDlg dialog(ui, [](const std::string&) { return false; });
    FirstPaint first_paint;
    dialog.installEventFilter(&first_paint);
    dialog.show();
    return app.exec();
}
