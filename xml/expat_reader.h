// Reads an XML document with Expat, piece by piece, and hands its elements
// and character data to a handler. An exception a handler throws never
// crosses Expat's C frames: it stops the parser and comes out of
// read_document as it was thrown.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace smith::xml {

/// Fills buffer with up to size bytes of the document and says how many it
/// wrote; fewer than size only at the document's end.
using piece_reader = std::function<std::size_t(char* buffer, std::size_t size)>;

/// What a document's content is given to, in document order.
class content_handler {
public:
    /// An element's start: its name and its attributes as name, value, ..., null.
    virtual void start_element(const char* name, const char** attributes) = 0;
    /// An element's end.
    virtual void end_element(const char* name) = 0;
    /// A run of character data (one text may come in several runs).
    virtual void character_data(const char* text, int length) = 0;

protected:
    ~content_handler() = default;
};

/// Why Expat could not read a document.
struct read_failure {
    /// Expat could not allocate its parser or its buffer.
    bool out_of_memory = false;
    /// Expat's description of the error ("not well-formed (invalid token)").
    std::string message;
    /// The line it stopped on, counted from 1.
    unsigned long line = 0;
};

/// How names reach the handler: as written, or, with a separator, a
/// namespaced name as its namespace's URI, the separator and the local name.
struct read_options {
    char namespace_separator = 0;  ///< 0: names as written
};

/// Reads the whole document from read, whose pieces grow with what was read,
/// so that a long token is not scanned again and again and the text is never
/// held whole. Rethrows what read or the handler throws; nothing when the
/// document was read to its end.
std::optional<read_failure> read_document(const piece_reader& read, content_handler& handler,
                                          read_options options = {});

/// Reads a whole document held in memory, as read_document from pieces does.
std::optional<read_failure> read_document(std::string_view text, content_handler& handler,
                                          read_options options = {});

}  // namespace smith::xml
