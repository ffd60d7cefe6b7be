// The drawing being built, and the standalone SVG 1.1 file it saves.
#pragma once

#include "clip_path.hpp"
#include "definitions.hpp"
#include "detail/drawing.hpp"
#include "detail/file_output.hpp"
#include "detail/output.hpp"
#include "element.hpp"
#include "errors.hpp"
#include "frame.hpp"
#include "geometry.hpp"
#include "gradient.hpp"
#include "group.hpp"
#include "id.hpp"
#include "image.hpp"
#include "link.hpp"
#include "marker.hpp"
#include "markup.hpp"
#include "node.hpp"
#include "pattern.hpp"
#include "ref.hpp"
#include "shape.hpp"
#include "style.hpp"
#include "symbol.hpp"
#include "use.hpp"

#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

namespace svg {

class Filter;
class Mask;

/// A drawing: shapes are captured as text when added, and saved inside the
/// SVG frame. Nothing touches the disk before save().
class Document {
public:
    /// A document for the file at path (used as given), with its own copy of the layout.
    Document(std::string const& path, Layout drawing_layout)
        : file_name_(path), drawing_(std::move(drawing_layout)) {}

    /// The same with a frame of its own. Throws std::invalid_argument when the
    /// id prefix is neither empty nor an id's name.
    Document(std::string const& path, Layout drawing_layout, Frame drawing_frame)
        : file_name_(path), drawing_(std::move(drawing_layout), std::move(drawing_frame)) {}

    /// Appends the shape's element text as it is now, under the document's
    /// layout; later changes to the shape do not reach the document. Throws,
    /// and writes nothing: DuplicateId when an element written before has the
    /// shape's id; UnknownReference when its paint, clip or markers name no
    /// definition added before, and WrongReferenceKind when they name one of
    /// another kind.
    Document& operator<<(Shape const& shape) {
        drawing_.addShape(shape);
        return *this;
    }

    /// Appends the group's lines, each child as it was when added, under the
    /// document's layout. Throws, and leaves the document unchanged, as for a
    /// shape when an id inside, the group's own included, is written before
    /// or twice, or a reference inside does not fit; std::invalid_argument for
    /// a use, inside a link, of a symbol that holds a link, and for elements
    /// that would nest deeper than max_nesting, the root counted; and std::logic_error
    /// when the group holds a link, a use or an image and the frame refuses
    /// the xlink namespace.
    Document& operator<<(Group const& group) { return addItem(group); }

    /// The same for a link, which always needs the xlink namespace.
    Document& operator<<(Link const& link) { return addItem(link); }

    /// The same for a use of a symbol and for an image, which need the xlink namespace too.
    Document& operator<<(Use const& use) { return addItem(use); }
    Document& operator<<(Image const& image) { return addItem(image); }

    /// The same for a node, which writes an xlink: attribute only when given
    /// one, and std::invalid_argument for a node that the root may not hold
    /// or that is not complete (see Node); and for definitions.
    Document& operator<<(Node const& node) { return addItem(node); }
    Document& operator<<(Definitions const& definitions) { return addItem(definitions); }

    /// Appends a definition in defs lines of its own, as it is now, for the
    /// shapes, clips, markers and uses added after it to refer to. Throws, and
    /// leaves the document unchanged, as for a group.
    Document& operator<<(LinearGradient const& gradient) { return addDefinition(gradient); }
    Document& operator<<(RadialGradient const& gradient) { return addDefinition(gradient); }
    Document& operator<<(Pattern const& pattern) { return addDefinition(pattern); }
    Document& operator<<(ClipPath const& clip) { return addDefinition(clip); }
    Document& operator<<(Marker const& marker) { return addDefinition(marker); }
    Document& operator<<(Symbol const& symbol) { return addDefinition(symbol); }
    /// The same for a filter (include filter.hpp, or svg.hpp). A template, so
    /// that a program that adds no filter compiles none of its writing: in
    /// every program that includes the library, it changed how the compiler
    /// built the shapes' own.
    template <typename Kind, std::enable_if_t<std::is_same_v<Kind, Filter>, int> = 0>
    Document& operator<<(Kind const& filter) {
        return addDefinition(filter);
    }
    /// The same for a mask (include mask.hpp, or svg.hpp).
    template <typename Kind, std::enable_if_t<std::is_same_v<Kind, Mask>, int> = 0>
    Document& operator<<(Kind const& mask) {
        return addDefinition(mask);
    }

    /// Appends a style sheet.
    Document& operator<<(Style const& style) {
        drawing_.addStyle(style, detail::Enclosing());
        return *this;
    }

    /// The complete file text: the frame around every shape, in the order added.
    std::string toString() const {
        std::string text;
        detail::StringOutput output(text);
        drawing_.writeTo(output);
        return text;
    }

    /// Writes the complete text to the file, replacing what it held. Returns
    /// true only when the whole text was written and the file closed without
    /// error; on false an existing regular file keeps its old content, unless
    /// it had to be written in place: a file with several hard links, one in
    /// a directory the caller may not write, or one whose owner or mode a new
    /// file cannot take on. A symbolic link stays and the file it leads to is
    /// replaced; devices and FIFOs are written in place.
    bool save() const {
        std::error_code ignored;
        return save(ignored);
    }

    /// The same, and says why a save failed: error is the errno value of the
    /// first failure, in std::system_category() (compare it with std::errc),
    /// and cleared when the save succeeds. On Windows it is the
    /// GetLastError() value, in std::system_category() too.
    bool save(std::error_code& error) const {
        detail::FileOutput output(file_name_, detail::InPlaceWriting::Direct);
        bool const saved = drawing_.writeTo(output);
        error = output.error();
        return saved;
    }

private:
    template <typename Item>
    Document& addItem(Item const& item) {
        drawing_.addItem(item, detail::Enclosing());
        return *this;
    }

    template <typename Definition>
    Document& addDefinition(Definition const& definition) {
        drawing_.addDefinition(definition, detail::Enclosing());
        return *this;
    }

    std::string file_name_;
    detail::Drawing drawing_;  // the text of what is added, and its checks
};

}  // namespace svg
