// Google Benchmark cases for the hot paths of both converters: the path
// tokenizer, number texts, cubic_to_quadratics and glyph outline
// decomposition.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/cubic_to_quadratics.h"
#include "core/number_format.h"
#include "font/font_source.h"
#include "font/freetype_access.h"
#include "font/glyph_outline.h"
#include "svg/path_tokenizer.h"

namespace {

// Deterministic values in [0, 1000) with varying fractions.
struct Sequence {
    std::uint32_t state = 2026;
    double next() {
        state = state * 1103515245u + 12345u;
        return (state >> 8) / 16777.216;
    }
};

// Subpaths of a move, a relative cubic and a line, as drawing programs write them.
std::string pathData(int subpaths) {
    Sequence seq;
    std::string d;
    auto number = [&d, &seq](char before, double scale) {
        d.push_back(before);
        smith::append_general(d, seq.next() * scale);
    };
    for (int i = 0; i < subpaths; ++i) {
        number('M', 1);
        number(',', 1);
        number('c', 0.02);
        number(' ', -0.02);
        d.append(" 3.5-2 12.25,7");
        number('L', 1);
        number(' ', 1);
        d.push_back('z');
    }
    return d;
}

void BM_PathTokenizer(benchmark::State& state) {
    const std::string d = pathData(1000);
    for (auto _ : state) {
        smith::svg::path_tokenizer tokens;
        tokens.set_path_str(d.c_str());
        double sum = 0;
        while (tokens.next()) sum += tokens.last_number();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(d.size()));
}
BENCHMARK(BM_PathTokenizer);

void BM_FormatGeneral(benchmark::State& state) {
    Sequence seq;
    double values[1024];
    for (double& v : values) v = seq.next();
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (double v : values) smith::append_general(out, v);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_FormatGeneral);

void BM_FormatGeneralExponent(benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (int i = 0; i < 1024; ++i) smith::append_general(out, 1.23456789e6 * (i + 1));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_FormatGeneralExponent);

void BM_CubicToQuadratics(benchmark::State& state) {
    Sequence seq;
    smith::point p[4];
    for (auto& q : p) q = {seq.next(), seq.next()};
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 1024; ++i) {
            smith::cubic_to_quadratics(
                p[0], p[1], p[2], p[3],
                [&sum](double cx, double cy, double x, double y) { sum += cx + cy + x + y; });
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_CubicToQuadratics);

// Decomposes the loaded outline of one glyph again and again: DejaVu Sans's
// 'g' has quadratic curves, WenQuanYi Zen Hei's U+7E41 (fan) many contours.
void decomposeGlyph(benchmark::State& state, const char* file, char16_t c) {
    smith::FontSource font;
    if (!font.loadFile(file)) {
        state.SkipWithError("font missing");
        return;
    }
    font.setSize(14);
    if (FT_Load_Glyph(smith::freetypeFace(font), font.glyphIndex(c), FT_LOAD_NO_BITMAP) != 0) {
        state.SkipWithError("glyph does not load");
        return;
    }
    const agg::trans_affine mtx;
    for (auto _ : state) {
        smith::GlyphOutline out;
        benchmark::DoNotOptimize(
            smith::decomposeOutline(smith::freetypeFace(font)->glyph->outline, mtx, out));
    }
}
BENCHMARK_CAPTURE(decomposeGlyph, DejaVuSans_g, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                  u'g');
BENCHMARK_CAPTURE(decomposeGlyph, ZenHei_fan, "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                  u'\u7E41');

}  // namespace

BENCHMARK_MAIN();
