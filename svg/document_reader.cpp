#include "svg/document_reader.h"

#include <expat.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "svg/limits.h"
#include "svg/scan.h"

namespace smith::svg {

namespace {

// Expat re-scans an unfinished token from its start with every piece it is
// given, so pieces of one fixed size make a long attribute cost time
// quadratic in its length. Each piece is an eighth of what was read before it
// (64 KiB at least): the pieces grow geometrically, so the re-scanning of any
// token adds up to a few times its length and reading stays linear in the
// file size, while Expat's buffer stays near an eighth of the file rather
// than growing to the size of the whole file.
constexpr std::size_t first_piece_size = 64 * 1024;
constexpr std::size_t piece_share = 8;
constexpr std::size_t max_piece_size = std::size_t(1) << 30;

struct expat_free {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};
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
    read_pieces(
        [&fd](char* buf, std::size_t piece) { return std::fread(buf, 1, piece, fd.get()); });
}

void document_reader::parse_text(std::string_view text) {
    read_pieces([&text](char* buf, std::size_t piece) {
        const std::size_t len = std::min(piece, text.size());
        std::memcpy(buf, text.data(), len);
        text.remove_prefix(len);
        return len;
    });
}

void document_reader::read_pieces(const std::function<std::size_t(char*, std::size_t)>& read) {
    std::unique_ptr<XML_ParserStruct, expat_free> p(XML_ParserCreate(nullptr));
    if (!p) throw exception("Couldn't allocate memory for parser");
    XML_SetUserData(p.get(), this);
    XML_SetElementHandler(p.get(), start_element, end_element);
    XML_SetCharacterDataHandler(p.get(), character_data);

    expat_ = p.get();
    std::size_t piece = first_piece_size;
    std::size_t total = 0;
    bool done = false;
    while (!done) {
        // Read straight into Expat's own buffer, which keeps the unfinished
        // token anyway.
        void* buf = XML_GetBuffer(p.get(), static_cast<int>(piece));
        if (!buf) throw exception("Couldn't allocate memory for parser");
        const std::size_t len = read(static_cast<char*>(buf), piece);
        done = len < piece;
        total += len;
        piece = std::clamp(total / piece_share, first_piece_size, max_piece_size);
        if (XML_ParseBuffer(p.get(), static_cast<int>(len), done) == XML_STATUS_ERROR) {
            expat_ = nullptr;
            if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
            throw exception("%s at line %d\n", XML_ErrorString(XML_GetErrorCode(p.get())),
                            static_cast<int>(XML_GetCurrentLineNumber(p.get())));
        }
    }
    expat_ = nullptr;
    if (path_.drawing_size() > max_drawing_size)
        throw exception("parse: Drawing too large: more than %u vertices and gradient stops",
                        max_drawing_size);

    for (std::size_t i = 0; i < title_len_; ++i) {
        const auto c = static_cast<unsigned char>(title_[i]);
        if (c < 0x20 || c >= 0x80) title_[i] = ' ';
    }
}

void document_reader::fail() {
    error_ = std::current_exception();
    XML_StopParser(expat_, XML_FALSE);
}

void document_reader::start_element(void* data, const char* el, const char** attr) {
    auto* self = static_cast<document_reader*>(data);
    if (self->error_) return;
    try {
        self->on_start_element(el, attr);
    } catch (...) {
        self->fail();
    }
}

void document_reader::end_element(void* data, const char* el) {
    auto* self = static_cast<document_reader*>(data);
    if (self->error_) return;
    try {
        self->on_end_element(el);
    } catch (...) {
        self->fail();
    }
}

void document_reader::character_data(void* data, const char* s, int len) {
    auto* self = static_cast<document_reader*>(data);
    if (self->error_) return;
    self->on_character_data(s, len);
}

void document_reader::on_start_element(const char* el, const char** attr) {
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

void document_reader::on_end_element(const char* el) {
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

void document_reader::on_character_data(const char* s, int len) {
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
