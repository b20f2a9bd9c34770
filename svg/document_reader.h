// Reads one SVG document, from a file or from memory, with Expat and fills a
// path_store with its paths, shapes, groups' presentation attributes and
// gradients.
#pragma once

#include <agg_color_rgba.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "svg/exception.h"
#include "svg/path_store.h"
#include "svg/path_tokenizer.h"
#include "xml/expat_reader.h"

namespace smith::svg {

class document_reader final : private xml::content_handler {
public:
    /// Binds the parser to an empty store, which must outlive parse.
    explicit document_reader(path_store& path);
    document_reader(const document_reader&) = delete;
    document_reader& operator=(const document_reader&) = delete;

    /// Reads the file at fname into the store; every failure raises exception.
    void parse(const char* fname);

    /// Reads a whole document held in memory, as parse reads a file.
    void parse_text(std::string_view text);

    /// The document's title text: at most 255 bytes, control and non-ASCII bytes as spaces.
    const char* title() const { return title_; }

private:
    /// Applies one presentation attribute; false when name is not one of them.
    bool parse_attr(const char* name, const char* value);

    // The document's content, from the Expat driver; what they throw ends
    // the reading and comes out of parse.
    void start_element(const char* el, const char** attr) override;
    void end_element(const char* el) override;
    void character_data(const char* s, int len) override;

    /// Raises the reading's failure, or checks the drawing's size and cleans its title.
    void finish(const std::optional<xml::read_failure>& failure);

    void parse_svg(const char** attr);
    void parse_attributes(const char** attr);
    void parse_style(const char* text);
    void parse_path_element(const char** attr);

    // Basic shapes.
    void parse_circle(const char** attr);
    void parse_ellipse(const char** attr);
    void parse_rect(const char** attr);
    void parse_line(const char** attr);
    void parse_poly(const char** attr, bool close);

    // Gradients.
    void parse_gradient(const char** attr, bool radial);
    void parse_gradient_stop(const char** attr);

    path_store& path_;
    path_tokenizer tokenizer_;
    char title_[256] = {};
    std::size_t title_len_ = 0;
    bool title_flag_ = false;
    bool path_flag_ = false;
    std::string attr_name_;
    std::string attr_value_;
    agg::rgba8 stop_color_{0, 0, 0, 255};
};

}  // namespace smith::svg
