#include "svg/document_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "svg/limits.h"
#include "svg/scan.h"

namespace smith::svg {

namespace {

struct file_close {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

document_reader::document_reader(path_store& path) : path_(path) {}

void document_reader::parse(const char* fname) {
    std::unique_ptr<std::FILE, file_close> fd(std::fopen(fname, "r"));
    // fopen accepts a directory on this system; reading it would then fail.
    struct stat st;
    if (!fd || fstat(fileno(fd.get()), &st) != 0 || S_ISDIR(st.st_mode))
        throw exception("Couldn't open file %s", fname);
    finish(xml::read_document(
        [&fd](char* buf, std::size_t piece) { return std::fread(buf, 1, piece, fd.get()); },
        *this));
}

void document_reader::parse_text(std::string_view text) {
    finish(xml::read_document(text, *this));
}

void document_reader::finish(const std::optional<xml::read_failure>& failure) {
    if (failure) {
        if (failure->out_of_memory) throw exception("Couldn't allocate memory for parser");
        throw exception("%s at line %d\n", failure->message.c_str(),
                        static_cast<int>(failure->line));
    }
    if (path_.drawing_size() > max_drawing_size)
        throw exception("parse: Drawing too large: more than %u vertices and gradient stops",
                        max_drawing_size);

    for (std::size_t i = 0; i < title_len_; ++i) {
        const auto c = static_cast<unsigned char>(title_[i]);
        if (c < 0x20 || c >= 0x80) title_[i] = ' ';
    }
}

void document_reader::start_element(const char* el, const char** attr) {
    if (std::strcmp(el, "svg") == 0) {
        parse_svg(attr);
    } else if (std::strcmp(el, "title") == 0) {
        title_flag_ = true;
    } else if (std::strcmp(el, "g") == 0) {
        path_.push_attr();
        parse_attributes(attr);
    } else if (std::strcmp(el, "path") == 0) {
        if (path_flag_) throw exception("start_element: Nested path");
        path_.begin_path();
        parse_path_element(attr);
        path_.end_path();
        path_flag_ = true;
    } else if (std::strcmp(el, "circle") == 0) {
        parse_circle(attr);
    } else if (std::strcmp(el, "ellipse") == 0) {
        parse_ellipse(attr);
    } else if (std::strcmp(el, "rect") == 0) {
        parse_rect(attr);
    } else if (std::strcmp(el, "line") == 0) {
        parse_line(attr);
    } else if (std::strcmp(el, "polyline") == 0) {
        parse_poly(attr, false);
    } else if (std::strcmp(el, "polygon") == 0) {
        parse_poly(attr, true);
    } else if (std::strcmp(el, "linearGradient") == 0) {
        parse_gradient(attr, false);
    } else if (std::strcmp(el, "radialGradient") == 0) {
        parse_gradient(attr, true);
    } else if (std::strcmp(el, "stop") == 0) {
        parse_gradient_stop(attr);
    } else {
        // Unknown containers are passed through: their children are read.
        warning("SVGParser igoring tag: \"%s\"\n", el);
    }
}

void document_reader::end_element(const char* el) {
    if (std::strcmp(el, "title") == 0) {
        title_flag_ = false;
    } else if (std::strcmp(el, "g") == 0) {
        path_.pop_attr();
    } else if (std::strcmp(el, "path") == 0) {
        path_flag_ = false;
    } else if (std::strcmp(el, "linearGradient") == 0 || std::strcmp(el, "radialGradient") == 0) {
        path_.EndGradient();
    }
}

void document_reader::character_data(const char* s, int len) {
    if (!title_flag_ || len < 1) return;
    const std::size_t room = sizeof title_ - 1 - title_len_;
    const std::size_t n = std::min(static_cast<std::size_t>(len), room);
    std::memcpy(title_ + title_len_, s, n);
    title_len_ += n;
    title_[title_len_] = '\0';
}

// Width, height and view box are checked but not kept.
void document_reader::parse_svg(const char** attr) {
    double width = 0;
    double height = 0;
    for (int i = 0; attr[i]; i += 2) {
        if (std::strcmp(attr[i], "width") == 0) {
            width = parse_number(attr[i + 1]);
        } else if (std::strcmp(attr[i], "height") == 0) {
            height = parse_number(attr[i + 1]);
        } else if (std::strcmp(attr[i], "viewBox") == 0) {
            tokenizer_.set_path_str(attr[i + 1]);
            for (int k = 0; k < 4; ++k)
                if (!tokenizer_.next()) throw exception("parse_svg (viewBox): Too few coordinates");
        }
    }
    if (width < 0 || height < 0) throw exception("parse_svg: Invalid width or height\n");
}

void document_reader::parse_attributes(const char** attr) {
    for (int i = 0; attr[i]; i += 2) {
        if (std::strcmp(attr[i], "style") == 0)
            parse_style(attr[i + 1]);
        else
            parse_attr(attr[i], attr[i + 1]);
    }
}

namespace {

// One style entry: the name before its first ':' (trailing blanks and colons
// removed) and the value after it (leading colons and blanks removed).
struct style_entry {
    const char* name;
    const char* name_end;
    const char* value;
    const char* value_end;
};

style_entry split_entry(const char* begin, const char* end) {
    const char* colon = begin;
    while (colon < end && *colon != ':') ++colon;
    const char* name_end = colon;
    while (name_end > begin && (is_c_space(name_end[-1]) || name_end[-1] == ':')) --name_end;
    const char* value = colon;
    while (value < end && (*value == ':' || is_c_space(*value))) ++value;
    return {begin, name_end, value, end};
}

bool names(const style_entry& e, const char* name) {
    const std::size_t n = std::strlen(name);
    return static_cast<std::size_t>(e.name_end - e.name) == n && std::memcmp(e.name, name, n) == 0;
}

}  // namespace

void document_reader::parse_style(const char* text) {
    while (*text) {
        while (is_c_space(*text)) ++text;
        if (*text == '\0') break;
        const char* end = text;
        while (*end && *end != ';') ++end;
        const char* entry_end = end;
        while (entry_end > text && is_c_space(entry_end[-1])) --entry_end;

        style_entry e = split_entry(text, entry_end);
        // An entry named style holds one more entry (it cannot hold a ';');
        // unwrapping it here keeps "style:style:..." from nesting calls.
        while (names(e, "style") && e.value < e.value_end) e = split_entry(e.value, e.value_end);
        if (!names(e, "style")) {
            attr_name_.assign(e.name, e.name_end);
            attr_value_.assign(e.value, e.value_end);
            parse_attr(attr_name_.c_str(), attr_value_.c_str());
        }
        text = *end ? end + 1 : end;
    }
}

void document_reader::parse_path_element(const char** attr) {
    for (int i = 0; attr[i]; i += 2) {
        if (std::strcmp(attr[i], "d") == 0) {
            tokenizer_.set_path_str(attr[i + 1]);
            path_.parse_path(tokenizer_);
        } else {
            const char* one[] = {attr[i], attr[i + 1], nullptr};
            parse_attributes(one);
        }
    }
}

}  // namespace smith::svg
