#include "bas/bas_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bas/borders.h"
#include "bas/fill_merging.h"
#include "bas/path_data.h"
#include "bas/solid_paint.h"
#include "bas/stage_placement.h"
#include "bas/winding.h"

namespace smith::bas {
namespace {

// One def path: its outline, its fill and its border.
struct bas_shape {
    std::vector<subpath> geometry;
    solid_colour fill{0, 0};
    solid_colour border{0, 0};
    double border_width = 0;  ///< pixels; 0: none
};

bool painted(const drawn_paint& p) {
    return p.kind != drawn_paint::none;
}

// The shapes one path of the drawing becomes: itself, with its line as the
// border where the border draws the same, and the line's outline filled
// after it where it does not.
void add_shapes(const drawn_path& path, double tolerance, bas_report& report,
                std::vector<bas_shape>& shapes) {
    const bool lined = painted(path.line.paint);
    bas_shape shape;
    shape.geometry = split_subpaths(path.outline, lined);
    if (painted(path.fill)) {
        if (path.fill.kind == drawn_paint::gradient) ++report.gradients;
        shape.fill = solid_of(path.fill, shape.geometry, path.even_odd);
        if (path.even_odd && !even_odd_as_non_zero(shape.geometry)) ++report.even_odd;
    }
    std::vector<subpath> outline;
    if (lined) {
        if (drawable_as_border(path.line, shape.geometry)) {
            shape.border_width = path.line.width;
        } else {
            outline = border_outline(path.line, shape.geometry, tolerance);
        }
        if (path.line.paint.kind == drawn_paint::gradient) ++report.gradients;
        // A gradient line's mean is taken over the area the line covers.
        const std::vector<subpath>& area =
            outline.empty() && path.line.paint.kind == drawn_paint::gradient
                ? border_outline(path.line, shape.geometry, tolerance)
                : outline;
        shape.border = solid_of(path.line.paint, area, false);
    }
    const solid_colour line_colour = shape.border;
    if (painted(path.fill) || shape.border_width > 0) shapes.push_back(shape);
    if (!outline.empty()) shapes.push_back({std::move(outline), line_colour, {0, 0}, 0});
}

// The fewest decimals that give back the same 8-bit alpha.
std::string alpha_text(double alpha) {
    const long level = std::lround(std::clamp(alpha, 0.0, 1.0) * 255);
    for (int decimals = 0; decimals < 3; ++decimals) {
        const std::string text = decimal(level / 255.0, decimals);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        if (std::lround(back * 255) == level) return text;
    }
    return decimal(level / 255.0, 3);
}

std::string colour_text(unsigned rgb) {
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, rgb, 16);
    return "0x" + std::string(buffer, r.ptr);
}

// The view box in grid steps: all that the shapes with their borders cover
// (the player clips at the view box, half of a border on its edge and the
// tips of its miters included), within the page when there is one.
std::array<long long, 4> view_box(bounds all, const bas_placement& p, double step) {
    if (all.empty) return {0, 0, 1, 1};
    if (p.page_width > 0 && p.page_height > 0) {
        all.min_x = std::clamp(all.min_x, 0.0, p.page_width);
        all.min_y = std::clamp(all.min_y, 0.0, p.page_height);
        all.max_x = std::clamp(all.max_x, all.min_x, p.page_width);
        all.max_y = std::clamp(all.max_y, all.min_y, p.page_height);
    }
    const long long x0 = grid_units(std::floor(all.min_x / step) * step, step);
    const long long y0 = grid_units(std::floor(all.min_y / step) * step, step);
    const long long x1 = grid_units(std::ceil(all.max_x / step) * step, step);
    const long long y1 = grid_units(std::ceil(all.max_y / step) * step, step);
    return {x0, y0, std::max(x1 - x0, 1LL), std::max(y1 - y0, 1LL)};
}

// The view box every path of the drawing shares, from (0, 0).
std::string view_box_property(const std::array<long long, 4>& box) {
    return " viewBox=\"0 0 " + std::to_string(box[2]) + ' ' + std::to_string(box[3]) + '"';
}

std::string paint_properties(const solid_colour& fill, const solid_colour& border,
                             double border_width, double step) {
    std::string out;
    if (fill.alpha > 0 && fill.rgb != 0xffffff) out += " fillColor=" + colour_text(fill.rgb);
    if (const std::string a = alpha_text(fill.alpha); a != "1") out += " fillAlpha=" + a;
    if (border_width > 0) {
        out += " borderWidth=" + decimal(border_width / step);
        if (border.rgb != 0) out += " borderColor=" + colour_text(border.rgb);
        if (const std::string a = alpha_text(border.alpha); a != "1") out += " borderAlpha=" + a;
    }
    return out;
}

// Whether s is a fill that others of its colour may join: opaque as
// written, with no border.
bool merges(const bas_shape& s) {
    return s.border_width == 0 && std::lround(std::clamp(s.fill.alpha, 0.0, 1.0) * 255) == 255;
}

// Most subpaths a merged fill gathers: the union of overlapping fills takes
// time along all of them.
constexpr std::size_t max_merged_subpaths = 256;

// Whether the fill s, which merges, may join last, a shape whose merged
// fill has merged_subpaths subpaths.
bool joins(const bas_shape& last, std::size_t merged_subpaths, const bas_shape& s) {
    return merges(last) && last.fill.rgb == s.fill.rgb && merged_subpaths < max_merged_subpaths;
}

}  // namespace

// One shape as kept until the view box is known: its paint, and the size of
// its outline packed in the spool, followed there, for fills merged, by each
// of them alone.
struct bas_writer::kept_shape {
    solid_colour fill;
    solid_colour border;
    double border_width = 0;
    std::size_t packed_size = 0;
    std::vector<std::size_t> alone;  ///< the merged fills' packed sizes
};

// The last shape, and the fills merged into it so far.
struct bas_writer::open_group {
    bas_shape shape;     ///< its outline moved into merged when it merges
    merged_fill merged;  ///< the outline of the fills merged
    std::string alone;   ///< each merged fill packed by itself
    std::vector<std::size_t> alone_sizes;
};

// Bytes put aside in order and taken back in the same order: in memory up
// to a few megabytes, then in an anonymous temporary file (gone once closed),
// so that a large drawing's shapes take no memory while they wait.
class bas_writer::spool {
public:
    ~spool() {
        if (file_ != nullptr) std::fclose(file_);
    }

    void put(const std::string& bytes) {
        if (file_ == nullptr && memory_.size() + bytes.size() > in_memory) move_to_file();
        if (file_ == nullptr) {
            memory_ += bytes;
        } else if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
            failed_ = true;
        }
    }

    void rewind() {
        read_at_ = 0;
        if (file_ != nullptr && std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
        if (failed_)
            throw std::runtime_error("cannot keep the drawing's shapes in a temporary file");
    }

    void take(std::size_t size, std::string& bytes) {
        bytes.resize(size);
        if (file_ == nullptr) {
            memory_.copy(bytes.data(), size, read_at_);
            read_at_ += size;
        } else if (std::fread(bytes.data(), 1, size, file_) != size) {
            throw std::runtime_error("cannot read the drawing's shapes back from a temporary file");
        }
    }

private:
    static constexpr std::size_t in_memory = 8 << 20;

    void move_to_file() {
        file_ = std::tmpfile();
        if (file_ == nullptr) return;  // memory it is
        if (std::fwrite(memory_.data(), 1, memory_.size(), file_) != memory_.size()) failed_ = true;
        std::string().swap(memory_);
    }

    std::FILE* file_ = nullptr;
    std::string memory_;
    std::size_t read_at_ = 0;
    bool failed_ = false;
};

bas_writer::bas_writer(double tolerance, bool merge_fills)
    : tolerance_(tolerance),
      merge_fills_(merge_fills),
      step_(grid_step(tolerance)),
      packed_(std::make_unique<spool>()) {}

bas_writer::~bas_writer() = default;

void bas_writer::add(const drawn_path& path, bas_report& report) {
    std::vector<bas_shape> shapes;
    add_shapes(path, tolerance_, report, shapes);
    for (bas_shape& s : shapes) {
        covered_.add(border_bounds(s.geometry, s.border_width));
        const bool fill = merge_fills_ && merges(s);
        if (open_ && fill && joins(open_->shape, open_->merged.subpaths.size(), s)) {
            merged_fill next = fill_of(std::move(s.geometry));
            // Each fill alone is kept too, for the size the text would have
            // had unmerged: the first before it changes.
            const bool first = open_->alone_sizes.empty();
            if (first) pack_alone(open_->merged.subpaths, *open_);
            if (add_fill(open_->merged, next, step_)) {
                pack_alone(next.subpaths, *open_);
                continue;
            }
            if (first) {
                open_->alone.clear();
                open_->alone_sizes.clear();
            }
            s.geometry = std::move(next.subpaths);
        }
        close_group();
        open_ = std::make_unique<open_group>();
        if (fill) open_->merged = fill_of(std::move(s.geometry));
        open_->shape = std::move(s);
    }
}

void bas_writer::pack_alone(const std::vector<subpath>& subpaths, open_group& group) const {
    const std::size_t before = group.alone.size();
    pack_path(subpaths, step_, true, group.alone);
    group.alone_sizes.push_back(group.alone.size() - before);
}

void bas_writer::close_group() {
    if (!open_) return;
    const bas_shape& s = open_->shape;
    const bool fill = merge_fills_ && merges(s);
    std::string bytes;
    pack_path(fill ? open_->merged.subpaths : s.geometry, step_, s.border_width == 0, bytes);
    packed_->put(bytes);
    packed_->put(open_->alone);
    shapes_.push_back({s.fill, s.border, s.border_width, bytes.size(), open_->alone_sizes});
    open_.reset();
}

void bas_writer::finish(const bas_placement& placement, bas_report& report, const text_sink& sink) {
    close_group();
    const std::array<long long, 4> box = view_box(covered_, placement, step_);
    report.view_box[0] = static_cast<double>(box[0]) * step_;
    report.view_box[1] = static_cast<double>(box[1]) * step_;
    report.view_box[2] = static_cast<double>(box[0] + box[2]) * step_;
    report.view_box[3] = static_cast<double>(box[1] + box[3]) * step_;
    const stage_box placed = place_on_stage(placement, static_cast<double>(box[2]) * step_,
                                            static_cast<double>(box[3]) * step_);
    report.on_stage[0] = placed.left / stage_width * 100;
    report.on_stage[1] = placed.top / stage_height * 100;
    report.on_stage[2] = (placed.left + placed.pixel_width) / stage_width * 100;
    report.on_stage[3] = (placed.top + placed.pixel_height) / stage_height * 100;
    const std::string shared = view_box_property(box) + child_width(placed);
    const std::string name = placement.name.empty() ? "drawing" : placement.name;
    const std::string duration = lifetime(placement);

    const std::string parent = parent_definition(name, placed, placement);
    sink(parent);
    report.size = report.unmerged_size = parent.size();
    // The line of the object index, false when its path data is empty.
    const auto object_line = [&](std::size_t index, std::string_view bytes, const kept_shape& s,
                                 std::string& line) {
        line = "def path " + name + std::to_string(index) + " {d=\"";
        const std::size_t empty = line.size();
        std::size_t at = 0;
        append_packed_path_data(bytes, at, -box[0], -box[1], s.border_width == 0, line);
        if (line.size() == empty) return false;
        line += '"';
        line += shared;
        line += paint_properties(s.fill, s.border, s.border_width, step_);
        line += duration + " parent=\"" + name + "\"}\n";
        return true;
    };
    packed_->rewind();
    std::string bytes, line;
    std::size_t index = 0, unmerged_index = 0;
    for (const kept_shape& s : shapes_) {
        packed_->take(s.packed_size, bytes);
        const bool written = object_line(index + 1, bytes, s, line);
        if (written) {
            ++index;
            report.size += line.size();
            sink(line);
        }
        if (s.alone.empty()) {
            if (!written) continue;
            // The same line under its unmerged number.
            ++unmerged_index;
            report.unmerged_size +=
                line.size() + std::to_string(unmerged_index).size() - std::to_string(index).size();
            continue;
        }
        for (const std::size_t size : s.alone) {
            packed_->take(size, bytes);
            if (!object_line(unmerged_index + 1, bytes, s, line)) continue;
            ++unmerged_index;
            report.unmerged_size += line.size();
        }
    }
    const std::string chain = animation_chain(name, placed, placement);
    report.size += chain.size();
    report.unmerged_size += chain.size();
    sink(chain);
}

std::string write_bas(const drawing& picture, const bas_placement& placement, bas_report& report,
                      bool merge_fills) {
    bas_writer writer(picture.tolerance, merge_fills);
    for (const drawn_path& path : picture.paths) writer.add(path, report);
    std::string out;
    writer.finish(placement, report, [&out](std::string_view piece) { out += piece; });
    return out;
}

std::string bas_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += word ? c : '_';
    }
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(name.begin(), '_');
    // The words of BAS itself would read as statements.
    for (const char* word : {"def", "set", "then", "text", "path", "button"})
        if (name == word) name += '_';
    return name;
}

}  // namespace smith::bas
