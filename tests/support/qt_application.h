// The one QApplication of a test program that makes widgets.
#pragma once

#include <functional>

class QApplication;
class QWidget;

namespace test_support {

/// The process's QApplication, made at the first call.
QApplication& qt_application();

/// Runs act on the next modal window once it is shown (a message box or file
/// dialog opened by the code under test), from inside its event loop.
void when_modal_shown(std::function<void(QWidget*)> act);

}  // namespace test_support
