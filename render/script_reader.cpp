#include "render/script_reader.h"

#include <string>
#include <vector>

namespace smith::render {
namespace {

// The statements of one drawing call each, "g.name(arguments);", replayed on
// the graphics as they are read.
class call_reader {
public:
    call_reader(script_scanner& in, player_graphics& graphics) : in_(in), graphics_(graphics) {}

    void statement() {
        in_.skip_blank();
        if (!in_.accept_word("g"))
            in_.fail("expected a drawing call such as 'g.beginFill(...)', found " +
                     in_.next_described());
        in_.expect('.', "after 'g'");
        in_.skip_blank();
        const char* name_at = in_.position();
        const std::string name(in_.identifier("the name of a drawing call"));
        in_.expect('(', "after g." + name);
        if (name == "beginFill") {
            begin_fill();
        } else if (name == "beginGradientFill") {
            graphics_.begin_gradient_fill(gradient("beginGradientFill"));
        } else if (name == "endFill") {
            graphics_.end_fill();
        } else if (name == "lineStyle") {
            line_style();
        } else if (name == "lineGradientStyle") {
            graphics_.line_gradient_style(gradient("lineGradientStyle"));
        } else if (name == "moveTo" || name == "lineTo") {
            const double x = in_.number("x");
            comma();
            const double y = in_.number("y");
            if (name == "moveTo")
                graphics_.move_to(x, y);
            else
                graphics_.line_to(x, y);
        } else if (name == "curveTo") {
            double v[4];
            for (int i = 0; i < 4; ++i) {
                if (i) comma();
                v[i] = in_.number(i < 2 ? "the control point" : "the end point");
            }
            graphics_.curve_to(v[0], v[1], v[2], v[3]);
        } else if (name == "drawPath") {
            draw_path();
        } else {
            in_.fail_at(name_at, "g." + name +
                                     " is not a drawing call of these files (beginFill, "
                                     "beginGradientFill, endFill, lineStyle, lineGradientStyle, "
                                     "moveTo, lineTo, curveTo, drawPath)");
        }
        in_.expect(')', "to close the arguments of g." + name);
        in_.expect(';', "after the call of g." + name);
    }

private:
    void comma() { in_.expect(',', "between the arguments"); }

    std::uint32_t colour() {
        return static_cast<std::uint32_t>(in_.whole_number("the colour", 0, 0xFFFFFF));
    }

    void begin_fill() {
        const std::uint32_t rgb = colour();
        const double alpha = in_.accept(',') ? in_.number("the alpha") : 1.0;
        graphics_.begin_fill(rgb, alpha);
    }

    void line_style() {
        if (in_.next_is(')')) {
            graphics_.clear_line_style();
            return;
        }
        line_style_arguments s;
        s.thickness = in_.number("the thickness");
        comma();
        s.colour = colour();
        comma();
        s.alpha = in_.number("the alpha");
        comma();
        if (!in_.accept_word("true") && !in_.accept_word("false"))
            in_.fail("expected true or false for pixel hinting, found " + in_.next_described());
        comma();
        in_.choice("the scale mode", {"normal", "none", "vertical", "horizontal"});
        comma();
        static constexpr line_cap caps[] = {line_cap::butt, line_cap::round, line_cap::square};
        s.caps = caps[in_.choice("the caps", {"none", "round", "square"})];
        comma();
        static constexpr line_join joints[] = {line_join::round, line_join::bevel,
                                               line_join::miter};
        s.joints = joints[in_.choice("the joints", {"round", "bevel", "miter"})];
        comma();
        s.miter_limit = in_.number("the miter limit");
        graphics_.line_style(s);
    }

    gradient_arguments gradient(const std::string& call) {
        gradient_arguments a;
        a.radial = in_.choice("the gradient type", {"linear", "radial"}) == 1;
        comma();
        in_.skip_blank();
        const char* lists_at = in_.position();
        in_.expect('[', "to open the list of colours");
        if (!in_.accept(']')) {
            do {
                a.colours.push_back(colour());
            } while (in_.accept(','));
            in_.expect(']', "to close the list of colours");
        }
        comma();
        in_.number_list("alphas", a.alphas);
        comma();
        ratios(a.ratios);
        if (a.alphas.size() != a.colours.size() || a.ratios.size() != a.colours.size()) {
            in_.fail_at(lists_at, call + ": " + std::to_string(a.colours.size()) + " colours, " +
                                      std::to_string(a.alphas.size()) + " alphas and " +
                                      std::to_string(a.ratios.size()) +
                                      " ratios; the three lists must be as long");
        }
        comma();
        in_.expect_tokens("$ . createMatrix (");
        double m[6];
        for (int i = 0; i < 6; ++i) {
            if (i) comma();
            m[i] = in_.number("a matrix component");
        }
        in_.expect(')', "to close $.createMatrix");
        a.matrix = agg::trans_affine(m[0], m[1], m[2], m[3], m[4], m[5]);
        comma();
        static constexpr gradient_spread spreads[] = {
            gradient_spread::pad, gradient_spread::reflect, gradient_spread::repeat};
        a.spread = spreads[in_.choice("the spread method", {"pad", "reflect", "repeat"})];
        comma();
        in_.choice("the interpolation method", {"rgb"});
        comma();
        a.focal_ratio = in_.number("the focal point ratio");
        return a;
    }

    void ratios(std::vector<double>& out) {
        in_.expect('[', "to open the list of ratios");
        if (in_.accept(']')) return;
        do {
            in_.skip_blank();
            const char* at = in_.position();
            const double ratio = in_.number("a ratio");
            if (ratio < 0 || ratio > 255) in_.fail_at(at, "a ratio must lie from 0 to 255");
            if (!out.empty() && ratio < out.back()) in_.fail_at(at, "the ratios must not decrease");
            out.push_back(ratio);
        } while (in_.accept(','));
        in_.expect(']', "to close the list of ratios");
    }

    void draw_path() {
        commands_.clear();
        data_.clear();
        in_.expect_tokens("$ . toIntVector ( [");
        std::size_t needed = 0;
        if (!in_.accept(']')) {
            do {
                const int command = int(in_.whole_number("a drawPath command", 1, 3));
                needed += std::size_t(path_command_arity(command));
                commands_.push_back(command);
            } while (in_.accept(','));
            in_.expect(']', "to close the list of commands");
        }
        in_.expect(')', "to close $.toIntVector");
        comma();
        in_.expect_tokens("$ . toNumberVector (");
        in_.skip_blank();
        const char* data_at = in_.position();
        in_.number_list("coordinates", data_);
        in_.expect(')', "to close $.toNumberVector");
        if (data_.size() != needed) {
            in_.fail_at(data_at, "drawPath: the commands take " + std::to_string(needed) +
                                     " numbers, the data holds " + std::to_string(data_.size()));
        }
        comma();
        const std::size_t winding = in_.choice("the winding", {"evenOdd", "nonZero"});
        graphics_.draw_path(commands_, data_,
                            winding == 0 ? fill_rule::even_odd : fill_rule::non_zero);
    }

    script_scanner& in_;
    player_graphics& graphics_;
    std::vector<int> commands_;
    std::vector<double> data_;
};

}  // namespace

void read_shape_script(script_scanner& in, player_graphics& graphics) {
    call_reader calls(in, graphics);
    in.expect_tokens("var shape = $ . createShape ( { } ) ;");
    in.expect_tokens("shape . transform . matrix3D = null ;");
    in.expect_tokens("var g = shape . graphics ;");
    while (!in.at_end()) calls.statement();
    graphics.finish();
}

void read_draw_function(script_scanner& in, player_graphics& graphics) {
    call_reader calls(in, graphics);
    in.expect_tokens("function drawShape ( g ) {");
    while (!in.accept('}')) {
        if (in.at_end()) in.fail("the function drawShape is never closed with '}'");
        calls.statement();
    }
    in.expect_tokens("var shape = $ . createShape ( { } ) ;");
    in.expect_tokens("drawShape ( shape . graphics ) ;");
    if (!in.at_end()) in.fail("unexpected " + in.next_described() + " after the call of drawShape");
    graphics.finish();
}

}  // namespace smith::render
