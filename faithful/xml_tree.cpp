/*
 * Builds the element tree of an SVG document from the callbacks of an Expat reader. Each read_xml
 * overload runs a builder over the input, throws through fail if the reading failed, and otherwise
 * lets svg_document check the root and move the document out. Names and attribute values are
 * copied into the document's text_storage, because the parser's own strings do not outlast a
 * callback. Elements nested too deeply are dropped with everything in them, and the reading goes
 * on.
 */
#include "faithful/xml_tree.h"

#include <cstring>
#include <new>
#include <string>

#include "xml/expat_reader.h"

namespace smith::faithful {
namespace {

// XML 1.0 does not allow this character, so it cannot occur inside a namespace or a name.
constexpr char kSeparator = '\x01';
constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Expat names a namespaced name "uri\x01local"; a name without one is bare.
struct split_name {
    std::string_view space;
    std::string_view local;
};

// The parts are views into name, valid only as long as it is; start_element copies what it keeps.
split_name split(const char* name) {
    const std::string_view all(name);
    const std::size_t at = all.find(kSeparator);
    if (at == std::string_view::npos) return {{}, all};
    return {all.substr(0, at), all.substr(at + 1)};
}

// current is the innermost open element that was kept, and depth counts the kept elements that are
// open.
struct builder final : xml::content_handler {
    xml_document document;
    xml_element* current = nullptr;
    int depth = 0;
    int skipped_depth = 0;  // > 0 inside an element left out for its depth

    void start_element(const char* name, const char** attributes) override {
        // Inside a dropped element every further start only raises skipped_depth, and end_element
        // lowers it again. too_deep therefore counts the outermost dropped elements, not their
        // descendants.
        if (skipped_depth > 0 || depth >= max_element_depth) {
            if (skipped_depth++ == 0) ++document.too_deep;
            return;
        }
        // Parents, children and current point at elements, so document.elements must keep their
        // addresses while it grows.
        xml_element& element = document.elements.emplace_back();
        const split_name n = split(name);
        element.name = document.texts.keep(n.local);
        // A name without a namespace counts as SVG, so documents that declare none can be read.
        element.foreign = !n.space.empty() && n.space != kSvgNamespace;
        std::size_t count = 0;
        while (attributes[2 * count]) ++count;
        element.attributes.reserve(count);
        // Prefixes are rewritten to fixed ones, so a lookup of "xlink:href" works whatever prefix
        // the document chose. Attributes of other namespaces are dropped.
        for (const char** a = attributes; a[0]; a += 2) {
            const split_name an = split(a[0]);
            if (an.space.empty())
                element.attributes.push_back(
                    {document.texts.keep(an.local), document.texts.keep(a[1])});
            else if (an.space == kXlinkNamespace)
                element.attributes.push_back(
                    {document.texts.keep("xlink:", an.local), document.texts.keep(a[1])});
            else if (an.space == kXmlNamespace)
                element.attributes.push_back(
                    {document.texts.keep("xml:", an.local), document.texts.keep(a[1])});
        }
        element.parent = current;
        element.in_text =
            !element.foreign && (element.name == "text" || (current && current->in_text));
        // Records where the child stands in the parent's text, once per child and foreign ones
        // included, so text_breaks[i] belongs to children[i].
        if (current && current->in_text) current->text_breaks.push_back(current->text.size());
        if (current)
            current->children.push_back(&element);
        else
            document.root = &element;
        current = &element;
        ++depth;
        ++document.element_count;
    }

    void end_element(const char*) override {
        if (skipped_depth > 0) {
            --skipped_depth;
            return;
        }
        current = current->parent;
        --depth;
    }

    // Expat may deliver one run of text in several calls, so this appends. Text outside style and
    // text elements is not kept.
    void character_data(const char* s, int length) override {
        if (skipped_depth == 0 && current &&
            ((current->name == "style" && !current->foreign) || current->in_text))
            current->text.append(s, static_cast<std::size_t>(length));
    }
};

// Expat's failure as this stage's: not XML, or out of memory.
[[noreturn]] void fail(const xml::read_failure& failure) {
    if (failure.out_of_memory) throw std::bad_alloc();
    throw unreadable_document("not XML: " + failure.message + " at line " +
                              std::to_string(failure.line));
}

// The document of a reading that ended well, when its root is SVG's.
xml_document svg_document(builder& b) {
    if (!b.document.root || b.document.root->foreign || b.document.root->name != "svg")
        throw unreadable_document("the root element is not svg");
    return std::move(b.document);
}

}  // namespace

// Joins both parts in storage that stays put: blocks_ may grow, but the blocks it owns do not
// move, so earlier views remain valid.
std::string_view text_storage::keep(std::string_view first, std::string_view second) {
    constexpr std::size_t block_size = 64 * 1024;
    const std::size_t size = first.size() + second.size();
    if (size == 0) return {};
    char* at;
    // This leaves next_ and left_ alone, so the current shared block goes on being filled.
    // Starting a new shared block wastes less than 16384 bytes of the old one.
    if (size > block_size / 4) {  // a long text gets a block of its own
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        at = blocks_.back().get();
    } else {
        if (size > left_) {
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_size));
            next_ = blocks_.back().get();
            left_ = block_size;
        }
        at = next_;
        next_ += size;
        left_ -= size;
    }
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!first.empty()) std::memcpy(at, first.data(), first.size());
    if (!second.empty()) std::memcpy(at + first.size(), second.data(), second.size());
    return {at, size};
}

// Null means the attribute is absent, which differs from present but empty. The pointer leads into
// attributes and lasts only while that vector is unchanged.
const std::string_view* xml_element::attribute(std::string_view attribute_name) const {
    for (const xml_attribute& a : attributes)
        if (a.name == attribute_name) return &a.value;
    return nullptr;
}

xml_document read_xml(const piece_reader& read) {
    builder b;
    if (const auto failure = xml::read_document(read, b, {kSeparator})) fail(*failure);
    return svg_document(b);
}

xml_document read_xml(std::string_view bytes) {
    builder b;
    if (const auto failure = xml::read_document(bytes, b, {kSeparator})) fail(*failure);
    return svg_document(b);
}

}  // namespace smith::faithful
