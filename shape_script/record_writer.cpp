#include "shape_script/record_writer.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/number_format.h"
#include "shape_script/shape_script_error.h"

namespace smith {

void refuse_record(const std::string& what) {
    throw shape_script_error("write_compressed_data: " + what);
}

void RecordWriter::u16(std::size_t v, const char* what) {
    if (v > 0xFFFF) refuse_record(std::string(what) + " " + std::to_string(v) + " exceeds 65535");
    u8(v & 0xFF);
    u8(v >> 8);
}

void RecordWriter::fixed(double v, const char* what) {
    const double scaled = std::trunc(v * 32);
    if (!(scaled >= -32768 && scaled <= 32767)) {
        refuse_record(std::string(what) + " " + format_general(v) +
                      " is outside the range -1024 to 1023.97");
    }
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled));
    u8(bits & 0xFF);
    u8(bits >> 8);
}

void RecordWriter::f32(double v) {
    const float single = static_cast<float>(v);
    std::uint32_t bits;
    std::memcpy(&bits, &single, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) u8((bits >> shift) & 0xFF);
}

void RecordWriter::bgra(const agg::rgba8& c) {
    u8(c.b);
    u8(c.g);
    u8(c.r);
    u8(c.a);
}

void RecordWriter::cap(line_cap c) {
    u8(c == line_cap::square ? 1 : c == line_cap::round ? 2 : 0);
}

void RecordWriter::join(line_join j) {
    u8(j == line_join::round ? 1 : j == line_join::bevel ? 2 : 0);
}

void RecordWriter::spread(gradient_spread s) {
    u8(s == gradient_spread::reflect ? 1 : s == gradient_spread::repeat ? 2 : 0);
}

void RecordWriter::finish_compression() {
    pass_on();
    if (!compressor_->finish()) compression_failed();
}

void RecordWriter::pass_on() {
    if (!compressor_->add(bytes_.data(), bytes_.size())) compression_failed();
    bytes_.clear();
}

void RecordWriter::compression_failed() {
    refuse_record("compression failed (zlib error " + std::to_string(compressor_->status()) + ")");
}

void write_compressed_line(const payload_compressor& compressor, script_output& out) {
    out.put_text("var compressedGraphicsData = '");
    // Every block but the last is a multiple of 3 bytes long, so encoding the
    // blocks one by one gives the Base64 text of the whole stream.
    for (const std::vector<unsigned char>& block : compressor.blocks())
        out.put_text(encode_base64(block.data(), block.size()));
    out.put_text("';");
    out.end_line();
}

}  // namespace smith
