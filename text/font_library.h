// The fonts text is set in: families matched through fontconfig (after the
// faces a caller maps by name and the folders it names), each request giving
// a list of faces in the order a character falls back through them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace smith::text {

enum class font_slant { normal, italic, oblique };

/// What an element asks of its font, as the font properties say it.
struct font_request {
    /// In order of preference; the generic families (serif, sans-serif,
    /// monospace, cursive, fantasy) in lower case, other names as written.
    std::vector<std::string> families;
    int weight = 400;  ///< 1 to 1000
    font_slant slant = font_slant::normal;
    double stretch = 100;  ///< percent of the normal width
    /// font-variation-settings, each as "wght=650", set on variable faces
    /// after the weight and stretch.
    std::vector<std::string> variations;

    friend bool operator==(const font_request&, const font_request&) = default;
};

/// Where fonts are looked up before the installed ones.
struct font_options {
    /// Folders whose fonts answer their family names first.
    std::vector<std::string> font_dirs;
    /// A family name (matched without case) and the font file that sets it.
    std::vector<std::pair<std::string, std::string>> font_map;

    friend bool operator==(const font_options&, const font_options&) = default;
};

/// Whether name is one of CSS's generic families (lower case).
bool is_generic_family(const std::string& name);

// The faces of one request in fallback order (text/font_face.h).
class font_set;

/// The fonts of one conversion: matches and loaded faces are kept for every
/// request and face it has seen.
class font_library {
public:
    explicit font_library(const font_options& options = {});
    ~font_library();
    font_library(const font_library&) = delete;
    font_library& operator=(const font_library&) = delete;

    /// The faces for request, in fallback order.
    font_set& fonts_for(const font_request& request);

    struct impl;

private:
    std::unique_ptr<impl> impl_;
};

}  // namespace smith::text
