// Gathers the kerning of every character of a list against the whole list
// twice, through the face's kern table and by asking for every ordered pair,
// and checks that both give the same pairs in the same order. Prints the pair
// count and each method's time (the every-pair time is the cost the kern-table
// lookup removes).
//
// usage: kerning_check FONT CHARS.txt [POINTS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font/metrics.h"

namespace {

std::u16string readUtf8List(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string chars;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : 2;  // the lists stay in the BMP
        char32_t c = more == 0 ? b : b & (0x3F >> more);
        for (int k = 1; k <= more && i + k < utf8.size(); ++k) c = c << 6 | (utf8[i + k] & 0x3F);
        chars.push_back(static_cast<char16_t>(c));
        i += 1 + more;
    }
    return chars;
}

struct Gathered {
    std::vector<std::vector<smith::KerningEntry>> pairs;
    double seconds = 0;
    bool readsKernTable = false;
};

Gathered gather(const smith::FontSource& font, const std::u16string& chars,
                smith::KerningLookup lookup) {
    const auto start = std::chrono::steady_clock::now();
    const smith::KerningGatherer gatherer(font, chars, lookup);
    Gathered result;
    result.readsKernTable = gatherer.readsKernTable();
    for (char16_t right : chars) result.pairs.push_back(gatherer.pairsFor(right));
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: kerning_check FONT CHARS.txt [POINTS]\n", stderr);
        return 2;
    }
    smith::FontSource font;
    if (!font.loadFile(argv[1])) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    font.setSize(argc > 3 ? std::atoi(argv[3]) : 14);
    const std::u16string chars = readUtf8List(argv[2]);
    const Gathered table = gather(font, chars, smith::KerningLookup::kernTable);
    const Gathered every = gather(font, chars, smith::KerningLookup::everyPair);
    std::size_t count = 0;
    for (const auto& list : every.pairs) count += list.size();
    const bool same = table.pairs == every.pairs;
    std::printf("%zu characters, %zu pairs; kern table %s: %.3f s, every pair: %.3f s; %s\n",
                chars.size(), count, table.readsKernTable ? "read" : "not read", table.seconds,
                every.seconds, same ? "same pairs" : "PAIRS DIFFER");
    return same ? 0 : 1;
}
