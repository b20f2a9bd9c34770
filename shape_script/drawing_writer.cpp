#include "shape_script/drawing_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/quadratics_within.h"
#include "payload/payload.h"
#include "shape_script/gradient_fields.h"
#include "shape_script/record_writer.h"
#include "shape_script/script_frame.h"
#include "shape_script/statements.h"

namespace smith {
namespace {

// The player's drawPath commands.
enum : std::uint8_t { player_move = 1, player_line = 2, player_curve = 3 };

// An outline as the player's commands (move, line, curve) and their
// coordinates, cubic segments cut into quadratic ones within tolerance. Worked
// out once per path into buffers kept from path to path.
struct player_outline {
    std::vector<std::uint8_t> commands;
    std::vector<double> coordinates;

    void assign(const drawn_outline& outline, double tolerance) {
        commands.clear();
        coordinates.clear();
        const double* v = outline.coordinates.data();
        point current;
        const auto curve = [this](double cx, double cy, double x, double y) {
            commands.push_back(player_curve);
            coordinates.insert(coordinates.end(), {cx, cy, x, y});
        };
        for (outline_command command : outline.commands) {
            switch (command) {
                case outline_command::move_to:
                case outline_command::line_to:
                    commands.push_back(command == outline_command::move_to ? player_move
                                                                           : player_line);
                    coordinates.insert(coordinates.end(), {v[0], v[1]});
                    current = {v[0], v[1]};
                    break;
                case outline_command::quad_to:
                    curve(v[0], v[1], v[2], v[3]);
                    current = {v[2], v[3]};
                    break;
                case outline_command::cubic_to:
                    cubic_to_quadratics_within(current, {v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]},
                                               tolerance, curve);
                    current = {v[4], v[5]};
                    break;
            }
            v += outline_arity(command);
        }
    }
};

// What the statements of one path do with the player's current line style:
// a path with a line sets it, a path without one clears a line left on.
struct path_steps {
    bool set_line = false;
    bool clear_line = false;
    bool fill = false;
    bool draw = false;  // false: the path paints nothing
};

class line_tracker {
public:
    path_steps steps(const drawn_path& path) {
        path_steps s;
        const bool line = path.line.paint.kind != drawn_paint::none;
        s.fill = path.fill.kind != drawn_paint::none;
        s.draw = !path.outline.empty() && (line || s.fill);
        if (!s.draw) return s;
        s.set_line = line;
        s.clear_line = !line && line_on_;
        line_on_ = line;
        return s;
    }

private:
    bool line_on_ = false;
};

// --- the script forms ---

// lineStyle takes a colour even when a gradient paints the line.
agg::rgba8 line_colour(const drawn_paint& paint) {
    if (paint.kind == drawn_paint::gradient) return paint.ramp.stops.front().colour;
    return paint.colour;
}

void write_line(const drawn_line& line, ScriptStream& out) {
    out.text("g.lineStyle(").number(line.width).text(",");
    out.text(format_color_with_alpha(line_colour(line.paint))).text(",");
    out.text("false,\"none\",");  // no pixel hinting: lines stay where SVG puts them
    out.text(cap_argument(line.cap)).text(join_argument(line.join));
    out.number(line.miter_limit).text(");");
    out.end_line();
    if (line.paint.kind == drawn_paint::gradient) {
        out.text("g.lineGradientStyle(");
        write_gradient_arguments(drawing_gradient_fields(line.paint.ramp), out);
        out.text(");");
        out.end_line();
    }
}

void write_draw_path(const drawn_path& path, double tolerance, player_outline& segments,
                     ScriptStream& out) {
    segments.assign(path.outline, tolerance);
    out.text("g.drawPath($.toIntVector([");
    out.begin_list();
    for (std::uint8_t command : segments.commands) out.list_integer(command);
    out.text("]),$.toNumberVector([");
    out.begin_list();
    for (double v : segments.coordinates) out.list_number(v);
    out.text("]),").text(fill_rule_literal(path.even_odd)).text(");");
    out.end_line();
}

// The statements of each path in turn, with what they need from the paths
// before: the line style left on, and buffers kept from path to path.
class statement_writer {
public:
    statement_writer(double tolerance, ScriptStream& out) : tolerance_(tolerance), out_(out) {}

    void add(const drawn_path& path) {
        const path_steps steps = lines_.steps(path);
        if (!steps.draw) return;
        if (steps.set_line) write_line(path.line, out_);
        if (steps.clear_line) {
            out_.text("g.lineStyle();");
            out_.end_line();
        }
        if (steps.fill && path.fill.kind == drawn_paint::gradient) {
            out_.text("g.beginGradientFill(");
            write_gradient_arguments(drawing_gradient_fields(path.fill.ramp), out_);
            out_.text(");");
            out_.end_line();
        } else if (steps.fill) {
            out_.text("g.beginFill(").text(format_color(path.fill.colour)).text(");");
            out_.end_line();
        }
        write_draw_path(path, tolerance_, segments_, out_);
        if (steps.fill) {
            out_.text("g.endFill();");
            out_.end_line();
        }
    }

private:
    double tolerance_;
    ScriptStream& out_;
    line_tracker lines_;
    player_outline segments_;
};

// --- the compressed form ---

enum : std::uint8_t { tag_fill = 0, tag_gradient_fill = 1, tag_line = 2, tag_gradient_line = 3 };

void write_line_record(RecordWriter& out, const drawn_line& line) {
    out.u8(line.paint.kind == drawn_paint::gradient ? tag_gradient_line : tag_line);
    out.fixed(line.width, "stroke width");
    out.bgra(line_colour(line.paint));
    out.cap(line.cap);
    out.join(line.join);
    out.fixed(line.miter_limit, "miter limit");
    if (line.paint.kind == drawn_paint::gradient)
        write_gradient_record(drawing_gradient_fields(line.paint.ramp), out);
}

// The record has no way to say lineStyle(): a line style of no width and no
// alpha, drawn along nothing, leaves no mark on what follows.
void write_no_line_record(RecordWriter& out) {
    write_line_record(out, drawn_line{drawn_paint{drawn_paint::solid, {0, 0, 0, 0}, {}}, 0,
                                      line_cap::butt, line_join::miter, 1});
}

void write_path_data(RecordWriter& out, const drawn_path* path, double tolerance,
                     player_outline& segments) {
    if (!path) {
        out.u16(0, "command count");
        out.u16(0, "coordinate count");
        out.u8(0);
        return;
    }
    segments.assign(path->outline, tolerance);
    out.u16(segments.commands.size(), "command count");
    for (std::uint8_t command : segments.commands) out.u8(command);
    out.u16(segments.coordinates.size(), "coordinate count");
    for (double v : segments.coordinates) out.fixed(v, "coordinate");
    out.u8(path->even_odd ? 1 : 0);
}

std::size_t record_count(const drawing& picture) {
    line_tracker lines;
    std::size_t records = 0;
    for (const drawn_path& path : picture.paths) {
        const path_steps s = lines.steps(path);
        if (s.draw) records += (s.set_line || s.clear_line ? 1 : 0) + (s.fill ? 1 : 0);
    }
    return records;
}

void write_records(const drawing& picture, RecordWriter& out) {
    out.u16(record_count(picture), "path count");
    line_tracker lines;
    player_outline segments;
    for (const drawn_path& path : picture.paths) {
        const path_steps s = lines.steps(path);
        if (!s.draw) continue;
        // A line record draws the path itself only when no fill follows: a
        // fill record then draws it once for both, the line on top.
        const drawn_path* line_draws = s.fill ? nullptr : &path;
        if (s.set_line) {
            write_line_record(out, path.line);
            write_path_data(out, line_draws, picture.tolerance, segments);
        } else if (s.clear_line) {
            write_no_line_record(out);
            write_path_data(out, nullptr, picture.tolerance, segments);
        }
        if (s.fill && path.fill.kind == drawn_paint::gradient) {
            out.u8(tag_gradient_fill);
            write_gradient_record(drawing_gradient_fields(path.fill.ramp), out);
        } else if (s.fill) {
            out.u8(tag_fill);
            out.bgra(path.fill.colour);
        }
        if (s.fill) write_path_data(out, &path, picture.tolerance, segments);
        out.spill();
    }
}

}  // namespace

void write_drawing(const drawing& picture, script_output& out, ShapeScriptForm form) {
    if (form != ShapeScriptForm::compressed_data) {
        write_drawing_as_made(out, form, picture.tolerance, [&picture](const path_taker& take) {
            for (const drawn_path& path : picture.paths) take(path);
        });
        return;
    }
    payload_compressor compressor;
    RecordWriter record(&compressor);
    write_records(picture, record);
    record.finish_compression();
    write_compressed_line(compressor, out);
}

void write_drawing_as_made(script_output& out, ShapeScriptForm form, double tolerance,
                           const path_source& paths) {
    write_script_frame(out, form, [&](ScriptStream& body) {
        statement_writer statements(tolerance, body);
        paths([&statements](const drawn_path& path) { statements.add(path); });
    });
}

std::size_t written_quadratic_count(const drawing& picture) {
    std::size_t count = 0;
    player_outline segments;
    for (const drawn_path& path : picture.paths) {
        segments.assign(path.outline, picture.tolerance);
        count += static_cast<std::size_t>(
            std::count(segments.commands.begin(), segments.commands.end(), player_curve));
    }
    return count;
}

}  // namespace smith
