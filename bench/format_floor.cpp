// The output floor: formats a given count of numbers the way the shape writer
// does (six significant digits, three-digit exponents), comma-separated with a
// line end every hundred numbers, and writes them to a file in 64 KiB pieces.
// Nothing is read or stored.
//
// usage: format_floor COUNT OUTPUT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/number_format.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: format_floor COUNT OUTPUT\n", stderr);
        return 2;
    }
    const unsigned long long count = std::strtoull(argv[1], nullptr, 10);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::string text;
    text.reserve(70 * 1024);
    // Coordinates like a drawing's: 0 to 1000 with a varying fraction.
    std::uint32_t state = 12345;
    for (unsigned long long i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        smith::append_general(text, (state >> 8) / 16777.216);
        text += i % 100 == 99 ? "\r\n" : ",";
        if (text.size() >= 64 * 1024) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
