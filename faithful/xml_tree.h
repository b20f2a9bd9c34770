// The document as a small tree of elements, read with Expat. Only what the
// faithful conversion looks at is kept: SVG elements (and unprefixed ones)
// with their attributes, the text of style sheets and of text elements, and a
// mark on elements of other namespaces, which are never drawn.
#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xml/expat_reader.h"

namespace smith::faithful {

/// A document that cannot be read at all: not XML, or no svg root.
class unreadable_document : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct xml_attribute {
    std::string_view name;
    std::string_view value;
};

/// The texts of a document's names and attribute values, copied into large
/// blocks rather than one allocation each; the views stay valid as long as
/// the storage, which may be moved.
class text_storage {
public:
    /// A copy of text, or of first and second joined.
    std::string_view keep(std::string_view first, std::string_view second = {});

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

struct xml_element {
    std::string_view name;  ///< the local name
    bool foreign = false;   ///< in a namespace other than SVG's
    /// Attributes without a namespace by their names; XLink's as "xlink:" and
    /// the local name, XML's (xml:space) as "xml:" and the local name; those
    /// of other namespaces are dropped.
    std::vector<xml_attribute> attributes;
    /// Character data, kept for style elements and for text elements and
    /// everything inside them.
    std::string text;
    /// Inside a text element (or one itself): children[i] stands before
    /// text[text_breaks[i]].
    std::vector<std::size_t> text_breaks;
    bool in_text = false;
    xml_element* parent = nullptr;
    std::vector<xml_element*> children;

    /// The attribute's value, or null when the element has none of that name.
    const std::string_view* attribute(std::string_view attribute_name) const;
};

/// Elements nested deeper than this are left out of the tree (and counted),
/// so that no later walk over the tree runs out of stack.
constexpr int max_element_depth = 256;

struct xml_document {
    const xml_element* root = nullptr;
    std::size_t element_count = 0;
    std::size_t too_deep = 0;          ///< elements left out for their depth
    std::deque<xml_element> elements;  ///< every element; moving keeps their places
    text_storage texts;
};

/// Fills buffer with up to size bytes of the document and says how many it
/// wrote; fewer than size only at the document's end.
using piece_reader = xml::piece_reader;

/// Reads a whole document, piece by piece, so that its text is never held
/// whole. Throws unreadable_document when it is not well-formed XML or its
/// root is not an svg element; rethrows what read throws.
xml_document read_xml(const piece_reader& read);

/// Reads a whole document held in memory. Throws unreadable_document when it is not
/// well-formed XML or its root is not an svg element.
xml_document read_xml(std::string_view bytes);

}  // namespace smith::faithful
