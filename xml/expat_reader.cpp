#include "xml/expat_reader.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

namespace smith::xml {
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

struct parser_free {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// What Expat's callbacks reach through their user data.
struct session {
    content_handler& handler;
    XML_Parser parser;
    std::exception_ptr error;  ///< what a handler threw, rethrown once Expat returns
};

// Runs one handler call. Its exception is kept and the parser stopped, since
// unwinding through Expat's C frames would leave the parser in pieces; once
// stopped, Expat may still make a few calls, which are dropped.
template <class Call>
void guarded(void* data, const Call& call) {
    session& s = *static_cast<session*>(data);
    if (s.error) return;
    try {
        call(s.handler);
    } catch (...) {
        s.error = std::current_exception();
        XML_StopParser(s.parser, XML_FALSE);
    }
}

void XMLCALL on_start(void* data, const char* name, const char** attributes) {
    guarded(data, [&](content_handler& h) { h.start_element(name, attributes); });
}

void XMLCALL on_end(void* data, const char* name) {
    guarded(data, [&](content_handler& h) { h.end_element(name); });
}

void XMLCALL on_text(void* data, const char* text, int length) {
    guarded(data, [&](content_handler& h) { h.character_data(text, length); });
}

read_failure out_of_memory() {
    read_failure f;
    f.out_of_memory = true;
    return f;
}

}  // namespace

std::optional<read_failure> read_document(const piece_reader& read, content_handler& handler,
                                          read_options options) {
    std::unique_ptr<XML_ParserStruct, parser_free> parser(
        options.namespace_separator ? XML_ParserCreateNS(nullptr, options.namespace_separator)
                                    : XML_ParserCreate(nullptr));
    if (!parser) return out_of_memory();
    session s{handler, parser.get(), nullptr};
    XML_SetUserData(parser.get(), &s);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetCharacterDataHandler(parser.get(), on_text);
    std::size_t piece = first_piece_size;
    std::size_t total = 0;
    for (bool last = false; !last;) {
        // Read straight into Expat's own buffer, which keeps the unfinished
        // token anyway.
        void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(piece));
        if (!buffer) return out_of_memory();
        const std::size_t length = read(static_cast<char*>(buffer), piece);
        last = length < piece;
        total += length;
        piece = std::clamp(total / piece_share, first_piece_size, max_piece_size);
        const XML_Status status = XML_ParseBuffer(parser.get(), static_cast<int>(length), last);
        if (s.error) std::rethrow_exception(s.error);
        if (status == XML_STATUS_ERROR)
            return read_failure{false, XML_ErrorString(XML_GetErrorCode(parser.get())),
                                XML_GetCurrentLineNumber(parser.get())};
    }
    return std::nullopt;
}

std::optional<read_failure> read_document(std::string_view text, content_handler& handler,
                                          read_options options) {
    return read_document(
        [&text](char* buffer, std::size_t size) {
            const std::size_t length = std::min(size, text.size());
            if (length > 0) std::memcpy(buffer, text.data(), length);
            text.remove_prefix(length);
            return length;
        },
        handler, options);
}

}  // namespace smith::xml
