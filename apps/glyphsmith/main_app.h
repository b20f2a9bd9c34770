// Glyphsmith's application: shows the dialog until it is closed. Nothing is
// read or written between runs; every start shows the defaults.
#pragma once

#include <QApplication>

class MainApp : public QApplication {
public:
    MainApp(int& argc, char** argv);

    /// Runs the dialog to its end; the program's exit status.
    int run();
};
