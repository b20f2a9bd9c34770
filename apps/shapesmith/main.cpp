// Shapesmith's entry point.
#include "apps/shapesmith/shapesmith_app.h"

int main(int argc, char** argv) {
    CShapesmithApp app(argc, argv);
    return app.run();
}
