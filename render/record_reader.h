// Little-endian fields of the binary records behind the compressed forms,
// read with their byte offsets so that a fault names its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "render/graphics_data_reader.h"

namespace smith::render {

class record_reader {
public:
    explicit record_reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    struct bgra {
        unsigned b = 0, g = 0, r = 0, a = 0;
    };

    std::size_t offset() const { return at_; }
    bool at_end() const { return at_ == bytes_.size(); }

    // what names the field in the message when the record ends inside it.
    unsigned u8(const char* what) {
        if (at_ >= bytes_.size()) throw record_fault(at_, std::string("the data ends in ") + what);
        return bytes_[at_++];
    }
    unsigned u16(const char* what) {
        const unsigned low = u8(what);
        return low | u8(what) << 8;
    }
    int i16(const char* what) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16(what)));
    }
    int i8(const char* what) {
        return static_cast<std::int8_t>(static_cast<std::uint8_t>(u8(what)));
    }
    /// A 16-bit value in 1/32 units.
    double fixed(const char* what) { return i16(what) / 32.0; }
    /// A finite single-precision number.
    double f32(const char* what);
    /// A byte from 0 to highest.
    unsigned code(const char* what, unsigned highest);
    bgra colour(const char* what) {
        bgra c;
        c.b = u8(what);
        c.g = u8(what);
        c.r = u8(what);
        c.a = u8(what);
        return c;
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
};

}  // namespace smith::render
