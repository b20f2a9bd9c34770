// Times one repaint of Glyphsmith's sample line as the dialog does it after a
// change: the refresh measures the line, the paint lays it out and renders
// it. 100 characters of Chinese and Latin at size 72 with kerning, the
// longest line the sample edit takes.
//
// usage: sample_repaint FONT [REPEATS]
// prints: MEDIAN_MS MIN_MS MEDIAN_CPU_MS WIDTH HEIGHT
// (wall time, its fastest, and the thread's CPU time, which a busy machine
// disturbs less)
#include <time.h>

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

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

    glyphsmith::SampleRenderer renderer;
    std::vector<double> wall, cpu;
    glyphsmith::SampleSize size;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = cpu_ms();
        size = renderer.MeasureSample(font, kLine, options);
        const auto bitmap = renderer.RenderSample(&font, kLine, options);
        cpu.push_back(cpu_ms() - cpu_start);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!bitmap) return 1;
    }
    std::printf("%.3f %.3f %.3f %d %d\n", median(wall), *std::min_element(wall.begin(), wall.end()),
                median(cpu), size.width, size.height);
    return 0;
}
