#include "font/glyph_outline.h"

#include <cmath>

#include "font/freetype_access.h"

namespace smith {

namespace {

enum class Tag { On, Conic, Cubic };

// The two low bits of a point tag; FreeType reads any value other than
// on-curve and conic as a cubic control.
Tag tagOf(char tag) {
    switch (FT_CURVE_TAG(tag)) {
        case FT_CURVE_TAG_ON:
            return Tag::On;
        case FT_CURVE_TAG_CONIC:
            return Tag::Conic;
        default:
            return Tag::Cubic;
    }
}

// Integer division truncates toward zero, as the stored outlines expect; the
// sum is taken in 128 bits so that no coordinate pair can overflow it.
FT_Pos half(FT_Pos a, FT_Pos b) {
    return static_cast<FT_Pos>((static_cast<__int128>(a) + b) / 2);
}

FT_Vector midpoint(FT_Vector a, FT_Vector b) {
    return FT_Vector{half(a.x, b.x), half(a.y, b.y)};
}

// The largest magnitude a stored 1/64-pixel coordinate can hold.
constexpr double kMaxStored = 2147483647.0;

// Walks the contours of one outline and appends the mapped vertices.
class ContourWalker {
public:
    ContourWalker(const FT_Outline& outline, const agg::trans_affine& mtx, GlyphOutline& out)
        : outline_(outline), mtx_(mtx), out_(out) {}

    bool walk() {
        int first = 0;
        for (int n = 0; n < outline_.n_contours; ++n) {
            const int last = outline_.contours[n];
            if (last < first || last >= outline_.n_points) return false;
            if (!walkContour(first, last) || !fits_) return false;
            first = last + 1;
        }
        return true;
    }

private:
    const FT_Vector& point(int i) const { return outline_.points[i]; }
    Tag tag(int i) const { return tagOf(outline_.tags[i]); }

    static double toStored(double v) { return std::trunc(v * 64.0 + 0.5); }

    // A point that lands outside the stored range (or is not a number) ends
    // the walk like a malformed contour: it and everything after it is dropped.
    void emit(FT_Vector p, VertexKind kind) {
        double x = static_cast<double>(p.x) / 64.0;
        double y = -(static_cast<double>(p.y) / 64.0);
        mtx_.transform(&x, &y);
        x = toStored(x);
        y = toStored(y);
        if (!(std::fabs(x) <= kMaxStored && std::fabs(y) <= kMaxStored)) fits_ = false;
        if (!fits_) return;
        out_.vertices.push_back(
            OutlineVertex{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), kind});
    }

    void quadratic(FT_Vector control, FT_Vector end) {
        emit(control, VertexKind::Curve3);
        emit(end, VertexKind::Curve3);
    }

    void cubic(FT_Vector c1, FT_Vector c2, FT_Vector end) {
        emit(c1, VertexKind::Curve4);
        emit(c2, VertexKind::Curve4);
        emit(end, VertexKind::Curve4);
    }

    bool walkContour(int first, int last) {
        FT_Vector start = point(first);
        int limit = last;
        int pos = first;
        if (tag(first) == Tag::Cubic) return false;
        if (tag(first) == Tag::Conic) {
            // Start at the last point when it is on the curve, else halfway
            // between the first and last controls; the walk then begins
            // with the first point itself.
            if (tag(last) == Tag::On) {
                start = point(last);
                --limit;
            } else {
                start = midpoint(point(first), point(last));
            }
            pos = first - 1;
        }
        emit(start, VertexKind::MoveTo);

        while (pos < limit) {
            ++pos;
            switch (tag(pos)) {
                case Tag::On:
                    emit(point(pos), VertexKind::LineTo);
                    break;
                case Tag::Conic: {
                    FT_Vector control = point(pos);
                    for (;;) {
                        if (pos >= limit) {
                            quadratic(control, start);
                            return true;
                        }
                        ++pos;
                        if (tag(pos) == Tag::On) {
                            quadratic(control, point(pos));
                            break;
                        }
                        if (tag(pos) == Tag::Cubic) return false;
                        quadratic(control, midpoint(control, point(pos)));
                        control = point(pos);
                    }
                    break;
                }
                case Tag::Cubic: {
                    if (pos + 1 > limit || tag(pos + 1) != Tag::Cubic) return false;
                    const FT_Vector c1 = point(pos);
                    const FT_Vector c2 = point(pos + 1);
                    pos += 2;
                    if (pos > limit) {
                        cubic(c1, c2, start);
                        return true;
                    }
                    cubic(c1, c2, point(pos));
                    break;
                }
            }
        }
        return true;
    }

    const FT_Outline& outline_;
    const agg::trans_affine& mtx_;
    GlyphOutline& out_;
    bool fits_ = true;
};

}  // namespace

bool decomposeOutline(const FT_Outline& outline, const agg::trans_affine& mtx, GlyphOutline& out) {
    return ContourWalker(outline, mtx, out).walk();
}

}  // namespace smith
