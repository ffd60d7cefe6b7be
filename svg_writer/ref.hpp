// References to definitions: what a fill, a stroke, a clip, a marker or a use
// points to, and the record a document keeps to check them before it writes.
#pragma once

#include "detail/compiler.hpp"
#include "detail/hash_table.hpp"
#include "detail/text_buffer.hpp"
#include "errors.hpp"
#include "id.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

/// The kinds of definition that a reference can name.
enum class DefinitionKind : std::uint8_t {
    LinearGradient,
    RadialGradient,
    Pattern,
    ClipPath,
    Marker,
    Symbol,
    Element,  // a shape, group, link, use, text or image of the drawing with an id
    Filter,
    Mask
};

namespace detail {

/// The name a reference writes, and whether a document checks it: made once
/// for each definition and each unchecked reference, never changed after,
/// and shared by their copies, which only count one more holder; freed with
/// its last holder. The count is atomic: a drawing held by several threads
/// may be copied in each of them at once.
class RefName {
public:
    /// A new name of one holder, whom SharedRefName adopts.
    static RefName const* make(Id id, bool checked) { return new RefName(std::move(id), checked); }

    RefName(RefName const&) = delete;
    RefName& operator=(RefName const&) = delete;

    Id const& id() const { return id_; }

    bool checked() const { return checked_; }

    /// The hash of the name's text, kept for the lookups of a document.
    std::size_t hash() const { return hash_; }

    /// The same name and kind of check: two definitions of one id, made
    /// apart, are one definition to the references made from either.
    bool sameAs(RefName const& other) const {
        return this == &other || (checked_ == other.checked_ && hash_ == other.hash_ && id_ == other.id_);
    }

    void hold() const { holders_.fetch_add(1, std::memory_order_relaxed); }

    void release() const {
        // The last holder sees every other holder's use of the name before it frees it.
        if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    /// How many hold it now.
    std::size_t holders() const { return holders_.load(std::memory_order_relaxed); }

private:
    RefName(Id id, bool checked)
        : id_(std::move(id)), hash_(std::hash<std::string>()(id_.name())), checked_(checked) {}
    ~RefName() = default;

    mutable std::atomic<std::size_t> holders_{1};
    Id id_;
    std::size_t hash_;
    bool checked_;
};

/// One holder of a RefName. A move copies: a reference moved from still
/// names what it named, as it always did.
class SharedRefName {
public:
    /// Takes over the one holder that RefName::make counts.
    explicit SharedRefName(RefName const* adopted) : name_(adopted) {}

// g++ 12 under the sanitizers, at -O3, takes the name of a reference copied
// out of an engaged std::optional for one that may be unset, and says so.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    SharedRefName(SharedRefName const& other) : name_(other.name_) { name_->hold(); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    SharedRefName& operator=(SharedRefName const& other) {
        other.name_->hold();  // first: other may hold the same name as this
        name_->release();
        name_ = other.name_;
        return *this;
    }

    ~SharedRefName() { name_->release(); }

    RefName const& operator*() const { return *name_; }
    RefName const* operator->() const { return name_; }

private:
    RefName const* name_;
};

/// Reads the name a definition refers to itself by; each definition befriends it.
struct DefinitionAccess {
    template <typename Definition>
    static SharedRefName const& nameOf(Definition const& definition) {
        return definition.name_;
    }
};

/// The definition's own name, kept for its references: a definition needs an id.
inline SharedRefName definitionName(Id id) {
    if (id.empty()) fail<std::invalid_argument>("a definition needs an id");
    return SharedRefName(RefName::make(std::move(id), true));
}

}  // namespace detail

/// What a fill, a stroke, an element's clip, a marker or a use refers to: a
/// definition, by its id. A document checks, before it writes the reference,
/// that a definition of a kind that fits was added to it earlier.
class Ref {
public:
    /// A reference to the definition, made from a gradient, a pattern, a clip
    /// path, a marker or a symbol.
    template <typename Definition, typename = decltype(Definition::definition_kind)>
    Ref(Definition const& definition)  // NOLINT(google-explicit-constructor): a definition stands where a
                                       // reference is asked
        : name_(detail::DefinitionAccess::nameOf(definition)) {}

    /// A reference by id to what was added to the document before it with
    /// that id: a definition, or an element drawn (for a use). Throws
    /// std::invalid_argument for an empty id.
    explicit Ref(Id const& id) : name_(detail::RefName::make(checkedId(id), true)) {}

    /// A reference to markup that this library did not write, a page's own
    /// defs say: not checked, and written without the document's id prefix.
    /// Throws std::invalid_argument for an empty id.
    static Ref unchecked(Id const& id) { return Ref(detail::RefName::make(checkedId(id), false)); }

    /// The id it names, without a prefix.
    std::string const& name() const { return name_->id().name(); }

    /// Whether a document checks it.
    bool checked() const { return name_->checked(); }

private:
    explicit Ref(detail::RefName const* adopted) : name_(adopted) {}

    static Id const& checkedId(Id const& id) {
        if (id.empty()) detail::fail<std::invalid_argument>("a reference needs an id");
        return id;
    }

    detail::SharedRefName name_;  // shared with the definition and every copy

    friend struct detail::DefinitionAccess;
};

namespace detail {

/// A set of definition kinds, one bit each.
class KindSet {
public:
    constexpr KindSet(std::initializer_list<DefinitionKind> kinds) {
        for (DefinitionKind const kind : kinds) bits_ |= bitOf(kind);
    }

    constexpr bool contains(DefinitionKind kind) const { return (bits_ & bitOf(kind)) != 0; }

private:
    static constexpr unsigned bitOf(DefinitionKind kind) { return 1u << static_cast<unsigned>(kind); }

    unsigned bits_ = 0;
};

/// What a reference may name, by where it stands; the description goes into the error.
struct ReferenceUse {
    KindSet kinds;
    std::string_view what;    // "a gradient or a pattern", say
    bool follows_user_space;  // in the document's user space: refused in content of its own
    bool follows_user_scale;  // scaled and mirrored as the document: refused in a marker's content
    bool paths_only = false;  // of the elements of the drawing, only a path
};

inline constexpr ReferenceUse paint_reference{
    {DefinitionKind::LinearGradient, DefinitionKind::RadialGradient, DefinitionKind::Pattern},
    "a gradient or a pattern",
    true,
    true};
inline constexpr ReferenceUse clip_reference{{DefinitionKind::ClipPath}, "a clip path", true, true};
// A filter's values are in the user units of the element filtered, as a clip's are.
inline constexpr ReferenceUse filter_reference{{DefinitionKind::Filter}, "a filter", true, true};
// A mask's region and content are in the user units of the element masked, as a clip's are.
inline constexpr ReferenceUse mask_reference{{DefinitionKind::Mask}, "a mask", true, true};
inline constexpr ReferenceUse marker_reference{{DefinitionKind::Marker}, "a marker", false, false};
// What a use draws: a symbol, or an element of the drawing. A symbol's
// content is written at the document's scale and mirroring, which a
// pattern's and a symbol's own content share and a marker's does not; an
// element stands in the document's user space, which WrittenIds::check holds it to.
inline constexpr ReferenceUse use_reference{
    {DefinitionKind::Symbol, DefinitionKind::Element}, "a symbol or an element", false, true};
// What a text is written along: a path of the drawing, in the same coordinates as the text.
inline constexpr ReferenceUse text_path_reference{{DefinitionKind::Element}, "a path", true, true, true};

/// Where an element is written: in the document's coordinates, in content of
/// its own (a pattern's or a symbol's), in a marker's, in stroke widths, or
/// in a mask's in fractions of a box, which is not scaled either.
enum class Coordinates : std::uint8_t { Document, OwnContent, Marker, BoxFractions };

/// The ids found inside an item, in the order found, each with whether it
/// is a path's: a text may be written along a path.
class FoundIds {
public:
    struct Found {
        Id const* id;
        bool path;
    };

    void add(Id const& id, bool path = false) { found_.push_back(Found{&id, path}); }

    std::vector<Found>::const_iterator begin() const { return found_.begin(); }
    std::vector<Found>::const_iterator end() const { return found_.end(); }
    std::size_t size() const { return found_.size(); }

private:
    std::vector<Found> found_;
};

/// What a document keeps of a definition it has written.
struct WrittenDefinition {
    DefinitionKind kind;
    // A link is in its content, at any depth or through a use: a use of the
    // symbol inside a link would draw a link inside a link.
    bool holds_link;
};

/// Every id a document has written, and which of them are definitions of
/// what kind, so that a reference is checked before it is written.
class WrittenIds {
public:
    /// Ids with the document's prefix.
    StringSet ids;

    /// Of those, the ids inside a definition's content, which stand in
    /// coordinates of its own, and those of elements that are or hold a link:
    /// elements that a use may not draw anywhere, or not inside a link.
    StringSet content_ids;
    StringSet link_holder_ids;

    /// Of those, the ids of paths, which a text may be written along.
    StringSet path_ids;

    /// The frame refuses the xlink namespace, which a text along a path needs.
    bool xlink_refused = false;

    /// What a written definition is, and its name, held as long as the document.
    struct KeptDefinition {
        SharedRefName name;
        WrittenDefinition written;
    };

    /// Looks a name up by its text, but compares the objects first: a
    /// reference is most often made from the very definition written.
    struct NameKeys {
        static RefName const* keyOf(KeptDefinition const& entry) { return &*entry.name; }
        static std::size_t hashOf(RefName const* name) { return name->hash(); }
        static bool matches(KeptDefinition const& entry, RefName const* name) {
            return entry.name->sameAs(*name);
        }
    };

    /// Definitions by the name their references carry, the key the name the
    /// entry holds; equal names are one definition.
    HashTable<KeptDefinition, NameKeys> definitions;

    /// Keeps the definition of that name, with what record says of it.
    void addDefinition(SharedRefName const& name, WrittenDefinition record) {
        definitions.insert(KeptDefinition{name, record});
    }

    /// Returns the definition ref names. Throws UnknownReference when no
    /// definition of that name was written, WrongReferenceKind when it does
    /// not fit the use, or when the use follows the document's coordinates
    /// and stands where they do not hold.
    WrittenDefinition const& check(Ref const& ref, ReferenceUse const& use, Coordinates where,
                                   std::string_view prefix) const;
};

/// What a document hands down to the elements it writes. An element written
/// alone gets the default: no prefix, and no references checked.
struct WriteContext {
    std::string_view id_prefix;
    WrittenIds const* written = nullptr;
    // Inside a pattern, a marker or a symbol, the document's mapping does not
    // describe the coordinates.
    Coordinates coordinates = Coordinates::Document;
    // A link is around what is written: a use of a symbol that holds one is refused.
    bool inside_link = false;
    // Where set, a use of a symbol that holds a link sets it true: a symbol
    // that draws one through its uses holds one too.
    bool* uses_link = nullptr;
    // Where set, an element that writes an xlink: attribute the document
    // cannot foresee (a text along a path) sets it true once it is written.
    bool* uses_xlink = nullptr;
};

/// Appends "#" and the written name of ref, unchecked: the prefix comes
/// first unless the reference is unchecked.
inline void appendWrittenName(TextBuffer& out, Ref const& ref, WriteContext const& context) {
    out.push_back('#');
    if (ref.checked()) out.append(context.id_prefix);  // checked names: nothing to escape
    out.append(ref.name());
}

/// Inside a document, throws unless ref names a definition written before that fits use.
inline void checkReference(Ref const& ref, ReferenceUse const& use, WriteContext const& context) {
    if (ref.checked() && context.written != nullptr)
        context.written->check(ref, use, context.coordinates, context.id_prefix);
}

/// Appends "#" and the written name of ref. Inside a document the reference is checked first.
inline void appendReferenceName(TextBuffer& out, Ref const& ref, ReferenceUse const& use,
                                WriteContext const& context) {
    checkReference(ref, use, context);
    appendWrittenName(out, ref, context);
}

/// Throws std::invalid_argument for a use, inside a link, of written_id, which holds a link.
[[noreturn]] SVG_WRITER_NOINLINE SVG_WRITER_COLD inline void refuseLinkThroughUse(
    std::string const& written_id) {
    fail<std::invalid_argument>("a use of \"" + written_id +
                                "\", which holds a link, inside a link: a link inside a link is refused");
}

/// The same for what a use draws, which inside a link must hold no link; a
/// use of what holds one is told through context.uses_link. Returns whether
/// it names an element; a reference not checked, or outside a document, is
/// taken for a symbol's.
inline bool checkUseReference(Ref const& ref, WriteContext const& context) {
    if (!ref.checked() || context.written == nullptr) return false;
    WrittenDefinition const& used =
        context.written->check(ref, use_reference, context.coordinates, context.id_prefix);
    if (used.holds_link) {
        if (context.inside_link) refuseLinkThroughUse(std::string(context.id_prefix) + ref.name());
        if (context.uses_link != nullptr) *context.uses_link = true;
    }
    return used.kind == DefinitionKind::Element;
}

/// Appends "#" and the written name of what a use draws, checked as
/// checkUseReference says, and returns whether it names an element.
inline bool appendUsedName(TextBuffer& out, Ref const& ref, WriteContext const& context) {
    bool const element = checkUseReference(ref, context);
    appendWrittenName(out, ref, context);
    return element;
}

/// Appends "url(#name)".
inline void appendReferenceUrl(TextBuffer& out, Ref const& ref, ReferenceUse const& use,
                               WriteContext const& context) {
    out.append("url(");
    appendReferenceName(out, ref, use, context);
    out.push_back(')');
}

/// Appends name="url(#name)" and its blank.
inline void appendReferenceAttribute(TextBuffer& out, std::string_view name, Ref const& ref,
                                     ReferenceUse const& use, WriteContext const& context) {
    out.append(name);
    out.append("=\"");
    appendReferenceUrl(out, ref, use, context);
    out.append("\" ");
}

inline std::string_view definitionKindName(DefinitionKind kind) {
    static constexpr std::string_view names[] = {
        "a linear gradient", "a radial gradient",         "a pattern", "a clip path", "a marker",
        "a symbol",          "an element of the drawing", "a filter",  "a mask"};
    return names[static_cast<std::size_t>(kind)];
}

inline WrittenDefinition const& WrittenIds::check(Ref const& ref, ReferenceUse const& use, Coordinates where,
                                                  std::string_view prefix) const {
    auto const found = definitions.find(&*DefinitionAccess::nameOf(ref));
    bool const coordinates_hold =
        !(use.follows_user_space && where != Coordinates::Document) &&
        !(use.follows_user_scale && (where == Coordinates::Marker || where == Coordinates::BoxFractions));
    bool const fits =
        found != definitions.end() && use.kinds.contains(found->written.kind) && coordinates_hold;
    if (fits) return found->written;
    std::string const written_id = std::string(prefix) + ref.name();
    std::string const written_name = "\"" + written_id + "\"";
    if (found == definitions.end()) {
        if (ids.count(written_id) != 0 && use.kinds.contains(DefinitionKind::Element)) {
            if (where != Coordinates::Document || content_ids.count(written_id) != 0)
                fail<WrongReferenceKind>(
                    written_name +
                    " and what refers to it stand in coordinates that are not the same: "
                    "a use draws an element, and a text or a motion follows a path, only "
                    "where both are in the drawing's own");
            if (use.paths_only && path_ids.count(written_id) == 0)
                fail<WrongReferenceKind>(written_name +
                                         " is not a path: a text is written, and an element moves, along "
                                         "a path only");
            static constexpr WrittenDefinition element{DefinitionKind::Element, false};
            static constexpr WrittenDefinition element_with_link{DefinitionKind::Element, true};
            return link_holder_ids.count(written_id) != 0 ? element_with_link : element;
        }
        if (ids.count(written_id) != 0)
            fail<WrongReferenceKind>(
                (written_name + " is not ").append(use.what).append(" but an element of the drawing"));
        fail<UnknownReference>("no definition " + written_name + " was added before this reference");
    }
    if (!use.kinds.contains(found->written.kind))
        fail<WrongReferenceKind>((written_name + " is ")
                                     .append(definitionKindName(found->written.kind))
                                     .append(", not ")
                                     .append(use.what));
    if (use.follows_user_space)
        fail<WrongReferenceKind>(written_name +
                                 " is in the drawing's user space, which the content of a pattern, "
                                 "a marker, a symbol or a mask in fractions of a box does not share: "
                                 "paint that content with colours");
    if (where == Coordinates::BoxFractions)
        fail<WrongReferenceKind>(written_name +
                                 " is drawn at the drawing's scale, which a mask's content, in fractions "
                                 "of a box, does not share: put the symbol's shapes in the mask");
    fail<WrongReferenceKind>(written_name +
                             " is drawn at the drawing's scale, which a marker's content, in "
                             "stroke widths, does not share: put the symbol's shapes in the marker");
}

}  // namespace detail
}  // namespace svg
