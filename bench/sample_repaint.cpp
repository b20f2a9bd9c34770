// Times one repaint of Glyphsmith's sample line as the dialog does it after a
// change: the refresh measures the line, the paint lays it out and renders
// it. 100 characters of Chinese and Latin at size 72 with kerning, the
// longest line the sample edit takes.
//
// usage: sample_repaint FONT [REPEATS]
// prints: MEDIAN_MS MIN_MS WIDTH HEIGHT
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/glyphsmith/sample.h"

namespace {

// 100 UTF-16 units: 54 Chinese characters and 46 Latin letters and blanks,
// with kerning pairs (AV, To, Wa) among them.
constexpr char16_t kLine[] =
    u"永和九年岁在癸丑暮春之初会于会稽山阴之兰亭修禊事也 AVATAR To Wave "
    u"群贤毕至少长咸集此地有崇山峻岭茂林修竹 Quick brown fox jumps over a "
    u"又有清流激湍映带左右";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: sample_repaint FONT [REPEATS]\n", stderr);
        return 2;
    }
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 200;
    static_assert(std::char_traits<char16_t>::length(kLine) == 100);
    smith::FontSource font;
    if (!font.loadFile(argv[1])) {
        std::fprintf(stderr, "sample_repaint: cannot load %s\n", argv[1]);
        return 1;
    }
    font.setSize(72);
    const glyphsmith::SampleOptions options{true, smith::GlyphAdjustment::Auto};

    std::vector<double> ms;
    glyphsmith::SampleSize size;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        size = glyphsmith::MeasureSample(font, kLine, options);
        const auto bitmap = glyphsmith::RenderSample(&font, kLine, options);
        const auto end = std::chrono::steady_clock::now();
        if (!bitmap) return 1;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.3f %.3f %d %d\n", ms[ms.size() / 2], ms.front(), size.width, size.height);
    return 0;
}
