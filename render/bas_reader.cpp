#include "render/bas_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "core/svg_scanner.h"
#include "render/script_scanner.h"
#include "render/svg_path_data.h"

namespace smith::render {
namespace {

// Braces of `set` groups within one another; deeper is refused rather than
// recursed into.
constexpr int max_group_depth = 64;

bool digit(char c) {
    return c >= '0' && c <= '9';
}

bool letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

struct bas_value {
    enum class kind { number, percent, time, string };
    kind type = kind::number;
    double number = 0;  ///< seconds for a time
    std::string text;
    const char* at = nullptr;
    /// A string whose text is exactly the characters between its quotes, so
    /// that an offset into the text is one into the file.
    bool verbatim = false;
};

// The length of the number at the start of s (sign, then 0x and hexadecimal
// digits, or decimal digits with fraction and exponent), 0 when there is none.
std::size_t number_length(std::string_view s, double& value) {
    std::size_t i = s.starts_with('-') || s.starts_with('+') ? 1 : 0;
    const bool negative = s.starts_with('-');
    if (s.substr(i).starts_with("0x") || s.substr(i).starts_with("0X")) {
        std::uint32_t whole = 0;
        const char* digits = s.data() + i + 2;
        const auto [end, error] = std::from_chars(digits, s.data() + s.size(), whole, 16);
        if (end == digits || error != std::errc()) return 0;
        value = negative ? -double(whole) : double(whole);
        return std::size_t(end - s.data());
    }
    const number_scan decimal = scan_number(s, value);
    return decimal.in_range ? decimal.length : 0;
}

// The seconds of a time unit at the start of s, and its length.
std::size_t time_unit(std::string_view s, double& seconds) {
    if (s.starts_with("ms")) {
        seconds = 0.001;
        return 2;
    }
    if (s.empty()) return 0;
    seconds = s[0] == 'h' ? 3600 : s[0] == 'm' ? 60 : s[0] == 's' ? 1 : 0;
    return seconds > 0 ? 1 : 0;
}

class bas_reader {
public:
    explicit bas_reader(std::string_view text) : in_(text) {}

    bas_document read() {
        while (!in_.at_end()) {
            if (in_.accept_word("def"))
                definition();
            else if (in_.next_is('{') || starts_set())
                animation_chain(0, 0, std::nullopt);
            else
                in_.fail("expected 'def' or 'set', found " + in_.next_described());
        }
        return std::move(document_);
    }

private:
    bool starts_set() {
        script_scanner probe = in_;
        return probe.accept_word("set");
    }

    void definition() {
        in_.skip_blank();
        const char* kind_at = in_.position();
        const std::string_view kind = in_.identifier("an object kind (text or path)");
        bas_object object;
        if (kind == "path")
            object.type = bas_object::kind::path;
        else if (kind != "text")
            in_.fail_at(kind_at,
                        "the preview draws text and path objects, not '" + std::string(kind) + "'");
        in_.skip_blank();
        const char* name_at = in_.position();
        object.name = std::string(in_.identifier("the object's name"));
        if (names_.contains(object.name))
            in_.fail_at(name_at, "an object named '" + object.name + "' is already defined");
        in_.expect('{', "to open the object's properties");
        std::set<std::string, std::less<>> seen;
        while (!in_.accept('}')) {
            in_.skip_blank();
            const char* property_at = in_.position();
            const std::string_view name = in_.identifier("a property name or '}'");
            if (!seen.emplace(name).second)
                in_.fail_at(property_at, "'" + std::string(name) + "' is set twice");
            in_.expect('=', "after the property name");
            property(object, name, property_at, value(name));
        }
        names_.emplace(object.name, document_.objects.size());
        document_.objects.push_back(std::move(object));
    }

    // set NAME { (PROPERTY = VALUE)* } TIME (, "EASING")?, or { chain... },
    // each followed by any number of "then" and another, each starting when
    // the one before ends; the chains in braces start together. Returns the
    // time the chain ends.
    double animation_chain(int depth, double start, std::optional<std::size_t> outer) {
        const std::size_t chain = chains_++;
        std::size_t step = 0;
        do {
            document_.places.push_back({chain, step++, outer});
            start = animation_unit(depth, start, document_.places.size() - 1);
        } while (in_.accept_word("then"));
        return start;
    }

    double animation_unit(int depth, double start, std::size_t place) {
        if (in_.accept('{')) {
            if (depth >= max_group_depth)
                in_.fail("groups of set statements nested more than " +
                         std::to_string(max_group_depth) + " deep");
            double end = start;
            do end = std::max(end, animation_chain(depth + 1, start, place));
            while (!in_.accept('}'));
            return end;
        }
        in_.expect_tokens("set");
        in_.skip_blank();
        const char* target_at = in_.position();
        const std::string target(in_.identifier("the name of the object to animate"));
        const auto found = names_.find(target);
        if (found == names_.end())
            in_.fail_at(target_at, "no object named '" + target + "' is defined before this");
        bas_animation animation{found->second, start, 0, {}, place};
        in_.expect('{', "to open the animated properties");
        while (!in_.accept('}')) {
            const std::string_view name = in_.identifier("a property name or '}'");
            in_.expect('=', "after the property name");
            bas_value target_value;
            if (in_.accept('[')) {
                target_value = value(name);  // then its own easing
                while (in_.accept(',')) value(name);
                in_.expect(']', "to close the property's value and its easing");
            } else {
                target_value = value(name);
            }
            played(animation, name, target_value);
        }
        in_.skip_blank();
        const char* time_at = in_.position();
        if (in_.rest().empty() || !(digit(in_.rest()[0]) || in_.rest()[0] == '.'))
            in_.fail_at(time_at, "the animation needs a time such as 1s after its '}'");
        const bas_value time = value("the animation");
        if (time.type != bas_value::kind::time)
            in_.fail_at(time_at, "the animation needs a time such as 1s after its '}'");
        if (in_.accept(',')) in_.quoted("the easing");
        animation.length = time.number;
        document_.animations.push_back(std::move(animation));
        return start + time.number;
    }

    bas_value value(std::string_view property) {
        in_.skip_blank();
        bas_value v;
        v.at = in_.position();
        const std::string_view rest = in_.rest();
        if (rest.starts_with('"') || rest.starts_with('\'')) {
            v.type = bas_value::kind::string;
            v.text = in_.quoted("a string");
            const std::size_t raw = std::size_t(in_.position() - v.at) - 2;
            v.verbatim = raw == v.text.size() && std::memchr(v.at, '\\', raw + 2) == nullptr;
            return v;
        }
        std::size_t length = number_length(rest, v.number);
        if (length == 0)
            in_.fail("expected a number, a percentage, a time or a string for '" +
                     std::string(property) + "', found " + in_.next_described());
        if (length < rest.size() && rest[length] == '%') {
            v.type = bas_value::kind::percent;
            ++length;
        } else if (double unit = 0; time_unit(rest.substr(length), unit) > 0) {
            v.type = bas_value::kind::time;
            length = time_length(rest, v.number);
        }
        if (length < rest.size() && (letter(rest[length]) || digit(rest[length]) ||
                                     rest[length] == '.' || rest[length] == '%')) {
            in_.continue_at(rest.data() + length);
            in_.fail("unexpected " + in_.next_described() + " after the value");
        }
        in_.continue_at(rest.data() + length);
        return v;
    }

    // Numbers each followed by a unit, added up: 1h5m30s, 20.5s500ms. The
    // first number is known to have its unit.
    std::size_t time_length(std::string_view rest, double& seconds) {
        if (rest[0] == '-') in_.fail("a time cannot be negative");
        std::size_t at = 0;
        seconds = 0;
        do {
            double amount = 0, unit = 0;
            const std::size_t n = number_length(rest.substr(at), amount);
            const std::size_t u = time_unit(rest.substr(at + n), unit);
            if (u == 0) {
                in_.continue_at(rest.data() + at);
                in_.fail("each number of a time needs its unit, h, m, s or ms");
            }
            seconds += amount * unit;
            at += n + u;
        } while (at < rest.size() && (digit(rest[at]) || rest[at] == '.'));
        return at;
    }

    void property(bas_object& o, std::string_view name, const char* at, const bas_value& v);
    void path_data(bas_object& o, const bas_value& v);
    void view_box(bas_object& o, const bas_value& v);
    void parent(bas_object& o, const bas_value& v);

    static void played(bas_animation& animation, std::string_view name, const bas_value& v);

    script_scanner in_;
    bas_document document_;
    std::size_t chains_ = 0;
    std::map<std::string, std::size_t, std::less<>> names_;
};

enum class value_type { number, length, time, string, colour };

// Which objects have a property: text, path or both.
enum class owner { text, path, both };

struct property_rule {
    std::string_view name;
    value_type type;
    owner of;
    /// Stores the value; null for a property the preview does not draw.
    void (*apply)(bas_object&, const bas_value&);
};

bas_length length_of(const bas_value& v) {
    return {v.number, v.type == bas_value::kind::percent};
}

std::uint32_t colour_of(const bas_value& v) {
    return std::uint32_t(v.number);  // checked to lie within 0..0xFFFFFF
}

// Every property of the two kinds, as the site documents them; anchorX and
// anchorY are also taken by a path, as its authors write them.
constexpr property_rule property_rules[] = {
    {"x", value_type::length, owner::both,
     [](bas_object& o, const bas_value& v) { o.x = length_of(v); }},
    {"y", value_type::length, owner::both,
     [](bas_object& o, const bas_value& v) { o.y = length_of(v); }},
    {"zIndex", value_type::number, owner::both,
     [](bas_object& o, const bas_value& v) { o.z_index = v.number; }},
    {"scale", value_type::number, owner::both,
     [](bas_object& o, const bas_value& v) { o.scale = v.number; }},
    {"duration", value_type::time, owner::both,
     [](bas_object& o, const bas_value& v) { o.duration = v.number; }},
    {"anchorX", value_type::number, owner::both,
     [](bas_object& o, const bas_value& v) { o.anchor_x = v.number; }},
    {"anchorY", value_type::number, owner::both,
     [](bas_object& o, const bas_value& v) { o.anchor_y = v.number; }},
    {"alpha", value_type::number, owner::text,
     [](bas_object& o, const bas_value& v) { o.alpha = v.number; }},
    {"content", value_type::string, owner::text,
     [](bas_object& o, const bas_value& v) { o.content = v.text; }},
    {"color", value_type::colour, owner::text, nullptr},
    {"fontSize", value_type::length, owner::text,
     [](bas_object& o, const bas_value& v) { o.font_size = length_of(v); }},
    {"fontFamily", value_type::string, owner::text, nullptr},
    {"bold", value_type::number, owner::text, nullptr},
    {"textShadow", value_type::number, owner::text, nullptr},
    {"strokeWidth", value_type::number, owner::text, nullptr},
    {"strokeColor", value_type::colour, owner::text, nullptr},
    {"rotateX", value_type::number, owner::text, nullptr},
    {"rotateY", value_type::number, owner::text, nullptr},
    {"rotateZ", value_type::number, owner::text,
     [](bas_object& o, const bas_value& v) { o.rotate_z = v.number; }},
    {"width", value_type::length, owner::path,
     [](bas_object& o, const bas_value& v) { o.width = length_of(v); }},
    {"height", value_type::length, owner::path,
     [](bas_object& o, const bas_value& v) { o.height = length_of(v); }},
    {"fillColor", value_type::colour, owner::path,
     [](bas_object& o, const bas_value& v) { o.fill_colour = colour_of(v); }},
    {"fillAlpha", value_type::number, owner::path,
     [](bas_object& o, const bas_value& v) { o.fill_alpha = v.number; }},
    {"borderWidth", value_type::number, owner::path,
     [](bas_object& o, const bas_value& v) { o.border_width = v.number; }},
    {"borderColor", value_type::colour, owner::path,
     [](bas_object& o, const bas_value& v) { o.border_colour = colour_of(v); }},
    {"borderAlpha", value_type::number, owner::path,
     [](bas_object& o, const bas_value& v) { o.border_alpha = v.number; }},
};

const char* type_wanted(value_type type) {
    switch (type) {
        case value_type::number:
            return "a number";
        case value_type::length:
            return "a number or a percentage";
        case value_type::time:
            return "a time such as 4s";
        case value_type::string:
            return "a string";
        case value_type::colour:
            break;
    }
    return "a colour such as 0x00a1d6";
}

bool fits(value_type type, const bas_value& v) {
    switch (type) {
        case value_type::length:
            return v.type == bas_value::kind::number || v.type == bas_value::kind::percent;
        case value_type::time:
            return v.type == bas_value::kind::time;
        case value_type::string:
            return v.type == bas_value::kind::string;
        case value_type::colour:
            return v.type == bas_value::kind::number && v.number >= 0 && v.number <= 0xFFFFFF &&
                   v.number == std::floor(v.number);
        case value_type::number:
            break;
    }
    return v.type == bas_value::kind::number;
}

void bas_reader::property(bas_object& o, std::string_view name, const char* at,
                          const bas_value& v) {
    const bool is_path = o.type == bas_object::kind::path;
    const std::string quoted = "'" + std::string(name) + "'";
    auto check_string = [&] {
        if (v.type != bas_value::kind::string) in_.fail_at(v.at, quoted + " needs a string");
    };
    if (name == "parent") {
        check_string();
        return parent(o, v);
    }
    if (is_path && (name == "d" || name == "viewBox")) {
        check_string();
        return name == "d" ? path_data(o, v) : view_box(o, v);
    }
    for (const property_rule& rule : property_rules) {
        if (rule.name != name) continue;
        if (rule.of != owner::both && (rule.of == owner::path) != is_path) break;
        if (!fits(rule.type, v)) in_.fail_at(v.at, quoted + " needs " + type_wanted(rule.type));
        if (rule.apply) rule.apply(o, v);
        return;
    }
    in_.fail_at(at, quoted + " is not a property of a " + (is_path ? "path" : "text") + " object");
}

// Keeps the target values the preview plays: x and y (numbers or
// percentages), alpha, scale and rotateZ (numbers). Others are checked
// only as values.
void bas_reader::played(bas_animation& animation, std::string_view name, const bas_value& v) {
    static constexpr std::pair<std::string_view, bas_animated> properties[] = {
        {"x", bas_animated::x},
        {"y", bas_animated::y},
        {"alpha", bas_animated::alpha},
        {"scale", bas_animated::scale},
        {"rotateZ", bas_animated::rotate_z}};
    for (const auto& [property, which] : properties) {
        if (name != property) continue;
        const bool length = which == bas_animated::x || which == bas_animated::y;
        if (v.type == bas_value::kind::number || (length && v.type == bas_value::kind::percent))
            animation.values.emplace_back(which, length_of(v));
    }
}

void bas_reader::path_data(bas_object& o, const bas_value& v) {
    const std::optional<path_data_error> error = read_svg_path_data(v.text, o.outline);
    if (!error) return;
    // Inside a string with escapes the offset is not the file's: name the string.
    in_.fail_at(v.verbatim ? v.at + 1 + error->offset : v.at, "bad path data: " + error->message);
}

void bas_reader::view_box(bas_object& o, const bas_value& v) {
    double n[4] = {};
    std::size_t count = 0;
    std::string_view s = v.text;
    auto skip_separators = [&s] {
        while (!s.empty() && (s[0] == ' ' || s[0] == ',' || s[0] == '\t')) s.remove_prefix(1);
    };
    skip_separators();
    while (!s.empty() && count < 4) {
        const std::size_t length = number_length(s, n[count]);
        if (length == 0) break;
        s.remove_prefix(length);
        ++count;
        skip_separators();
    }
    if (!s.empty() || count != 4 || !(n[2] > 0) || !(n[3] > 0))
        in_.fail_at(v.at,
                    "viewBox needs four numbers, x, y, width and height, the last two above 0");
    o.view_box = bas_view_box{n[0], n[1], n[2], n[3]};
}

void bas_reader::parent(bas_object& o, const bas_value& v) {
    const auto found = names_.find(v.text);
    if (found == names_.end())
        in_.fail_at(v.at, "no object named '" + v.text + "' is defined before this one");
    o.parent = found->second;
}

}  // namespace

bas_document read_bas(std::string_view text) {
    return bas_reader(text).read();
}

}  // namespace smith::render
