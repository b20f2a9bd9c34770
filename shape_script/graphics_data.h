// The compressed form: every drawn path as one little-endian binary record,
// compressed with zlib and written as one line of standard Base64,
// "var compressedGraphicsData = '...';". A decoder in the player turns it back
// into drawing calls, so every field has a fixed width and nothing may wrap.
#pragma once

#include <vector>

#include "shape_script/script_output.h"
#include "svg/path_store.h"

namespace smith {

/// The uncompressed record: the count of path records, then one record per drawn
/// path. Throws shape_script_error for a value its field cannot hold.
std::vector<unsigned char> build_graphics_data(const smith::svg::path_store& store);

/// Builds, compresses and encodes the record, then writes its one line. Throws
/// shape_script_error, before writing anything, when that fails.
void write_compressed_data(const smith::svg::path_store& store, script_output& out);

}  // namespace smith
