// Shapesmith's application: shows the dialog until it is closed. Files named
// on the command line ("Open with" on a desktop) are converted as one drop.
#pragma once

#include <QApplication>

class CShapesmithApp : public QApplication {
public:
    CShapesmithApp(int& argc, char** argv);

    /// Runs the dialog to its end; the program's exit status.
    int run();
};
