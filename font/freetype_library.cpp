#include "font/freetype_library.h"

namespace smith {

namespace {

// Released by its destructor at exit. FontSource's constructor calls
// freetypeLibrary(), so this static is always built before, and therefore
// destroyed after, any FontSource with static storage.
struct LibraryHolder {
    FT_Library library = nullptr;
    LibraryHolder() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~LibraryHolder() {
        if (library) FT_Done_FreeType(library);
    }
    LibraryHolder(const LibraryHolder&) = delete;
    LibraryHolder& operator=(const LibraryHolder&) = delete;
};

}  // namespace

FT_Library freetypeLibrary() {
    static LibraryHolder holder;
    return holder.library;
}

}  // namespace smith
