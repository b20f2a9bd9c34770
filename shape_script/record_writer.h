// The little-endian fields of the compressed drawing record, shared by the
// record of the path store and that of a resolved drawing. Every field has a
// fixed width and a decoder in the player reads it back, so a value its field
// cannot hold is refused, never wrapped around.
#pragma once

#include <agg_color_rgba.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/player_model.h"
#include "payload/payload.h"
#include "shape_script/script_output.h"

namespace smith {

/// Throws shape_script_error "write_compressed_data: " + what.
[[noreturn]] void refuse_record(const std::string& what);

/// Collects the record's bytes; with a compressor, hands them on in pieces of
/// 64 KiB or more, so the whole record is never held.
class RecordWriter {
public:
    explicit RecordWriter(payload_compressor* compressor = nullptr) : compressor_(compressor) {}

    void u8(unsigned v) { bytes_.push_back(static_cast<unsigned char>(v)); }
    /// Refuses a value above 65535, naming it by what.
    void u16(std::size_t v, const char* what);
    /// Fixed point with five fractional bits, truncated toward zero; refuses a
    /// value outside -1024 to 1023.97.
    void fixed(double v, const char* what);
    /// IEEE single precision, rounded to nearest.
    void f32(double v);
    /// The colour as blue, green, red, alpha.
    void bgra(const agg::rgba8& c);
    /// The cap's code: 0 butt, 1 square, 2 round.
    void cap(line_cap c);
    /// The join's code: 0 miter, 1 round, 2 bevel; the player has no other,
    /// so SVG's miter-clip and arcs give its miter.
    void join(line_join j);
    /// The spread method's code: 0 pad, 1 reflect, 2 repeat.
    void spread(gradient_spread s);

    std::vector<unsigned char>& bytes() { return bytes_; }

    /// Between records: passes a full piece on to the compressor.
    void spill() {
        if (compressor_ && bytes_.size() >= 64 * 1024) pass_on();
    }

    /// Passes the rest on and ends the compressed stream.
    void finish_compression();

private:
    void pass_on();
    [[noreturn]] void compression_failed();

    payload_compressor* compressor_;
    std::vector<unsigned char> bytes_;
};

/// Writes the one line "var compressedGraphicsData = '...';" of the finished
/// compressor's blocks.
void write_compressed_line(const payload_compressor& compressor, script_output& out);

}  // namespace smith
