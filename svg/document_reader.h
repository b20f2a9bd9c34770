// Reads one SVG document, from a file or from memory, with Expat and fills a
// path_store with its paths, shapes, groups' presentation attributes and
// gradients.
#pragma once

#include <agg_color_rgba.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "svg/exception.h"
#include "svg/path_store.h"
#include "svg/path_tokenizer.h"

struct XML_ParserStruct;

namespace smith::svg {

class document_reader {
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

    // Expat's handlers; they catch every error, stop Expat and leave the
    // error for parse to raise, so no exception crosses Expat's C frames.
    static void start_element(void* data, const char* el, const char** attr);
    static void end_element(void* data, const char* el);
    static void character_data(void* data, const char* s, int len);

    void on_start_element(const char* el, const char** attr);
    void on_end_element(const char* el);
    void on_character_data(const char* s, int len);
    void fail();
    /// Feeds Expat pieces that read fills, until it gives fewer bytes than asked.
    void read_pieces(const std::function<std::size_t(char*, std::size_t)>& read);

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
    XML_ParserStruct* expat_ = nullptr;
    std::exception_ptr error_;
};

}  // namespace smith::svg
