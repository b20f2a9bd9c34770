// Reading alone: the SVG file into the path store, orientations arranged, as
// the converters do before they write anything. Shows how much of a
// conversion is the store itself rather than the output.
//
// usage: store_only FILE.svg
#include <cstdio>
#include <exception>

#include "svg/document_reader.h"
#include "svg/path_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: store_only FILE.svg\n", stderr);
        return 2;
    }
    try {
        smith::svg::path_store store;
        smith::svg::document_reader reader(store);
        reader.parse(argv[1]);
        store.arrange_orientations();
        std::printf("%u paths, %u entries\n", store.attribute_count(), store.vertex_count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
