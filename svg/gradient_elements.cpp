// The linearGradient, radialGradient and stop elements.
#include <cstring>

#include "svg/colours.h"
#include "svg/document_reader.h"
#include "svg/scan.h"
#include "svg/transform.h"

namespace smith::svg {

namespace {

// Gradient ids are referenced through the records' 64-byte id fields, so a
// longer id is cut to the 63 characters those fields hold.
constexpr std::size_t max_id_length = 63;

}  // namespace

void document_reader::parse_gradient(const char** attr, bool radial) {
    path_.StartGradient(radial);
    gradient& g = *path_.current_gradient();
    for (int i = 0; attr[i]; i += 2) {
        const char* name = attr[i];
        const char* value = attr[i + 1];
        if (std::strcmp(name, "id") == 0) {
            g.id.assign(value, strnlen(value, max_id_length));
        } else if (std::strcmp(name, "gradientTransform") == 0) {
            g.gradient_transform.multiply(parse_transform(value));
        } else if (std::strcmp(name, "spreadMethod") == 0) {
            if (std::strcmp(value, "pad") == 0)
                g.spread = gradient_spread::pad;
            else if (std::strcmp(value, "reflect") == 0)
                g.spread = gradient_spread::reflect;
            else if (std::strcmp(value, "repeat") == 0)
                g.spread = gradient_spread::repeat;
        } else {
            g.attributes[name] = value;
        }
    }
}

// The attributes act in order: a stop-color after a stop-opacity brings the
// alpha back to 255. A stop that names no colour is opaque black.
void document_reader::parse_gradient_stop(const char** attr) {
    double offset = 0;
    agg::rgba8 colour(0, 0, 0, 255);
    for (int i = 0; attr[i]; i += 2) {
        const char* name = attr[i];
        const char* value = attr[i + 1];
        if (std::strcmp(name, "offset") == 0) {
            offset = parse_number(value);
        } else if (std::strcmp(name, "style") == 0) {
            parse_style(value);
            colour = stop_color_;
        } else if (std::strcmp(name, "stop-color") == 0) {
            colour = parse_color(value);
        } else if (std::strcmp(name, "stop-opacity") == 0) {
            colour.a = alpha_from_opacity(parse_number(value));
        }
    }
    gradient* g = path_.current_gradient();
    if (!g) throw exception("parse_gradient_stop() outside of gradient tag!\n");
    g->add_color(offset, colour);
}

}  // namespace smith::svg
