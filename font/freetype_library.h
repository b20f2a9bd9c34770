// The one FreeType library instance of the process. Every face is opened on it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace smith {

/// The process-wide FreeType library, created on first use and released at exit;
/// null when FreeType could not be initialised.
FT_Library freetypeLibrary();

}  // namespace smith
