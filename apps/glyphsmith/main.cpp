// Glyphsmith's entry point.
#include "apps/glyphsmith/main_app.h"

int main(int argc, char** argv) {
    MainApp app(argc, argv);
    return app.run();
}
