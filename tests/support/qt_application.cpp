#include "support/qt_application.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace test_support {

QApplication& qt_application() {
    static int argc = 1;
    static char name[] = "smith_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may already be gone when a static
    // QApplication would be, at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void when_modal_shown(std::function<void(QWidget*)> act) {
    // Polls, since the window appears inside a nested event loop that the test
    // cannot otherwise reach.
    auto* timer = new QTimer(&qt_application());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

}  // namespace test_support

// Qt's font database keeps fontconfig's configuration and font sets until
// FcFini, which nothing calls: LeakSanitizer would report them in every test
// program that draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
