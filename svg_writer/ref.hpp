// References to definitions: what a fill, a stroke, a clip, a marker or a use
// points to, and the record a document keeps to check them before it writes.
#pragma once

#include "errors.hpp"
#include "id.hpp"
#include "text_buffer.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace svg {

/// The kinds of definition that a reference can name.
enum class DefinitionKind : std::uint8_t { LinearGradient, RadialGradient, Pattern, ClipPath, Marker, Symbol };

namespace detail {

/// The name a reference writes, and whether a document checks it. Kept once
/// for each name for the rest of the program, so that a reference is one
/// pointer: every shape carries a few, and copying them must cost nothing.
struct RefTarget {
    std::string name;
    bool checked;
};

/// The one RefTarget of this name and kind of check.
inline RefTarget const* refTargetOf(std::string const& name, bool checked) {
    struct Pair {
        RefTarget checked, unchecked;
    };
    static std::mutex mutex;
    // Never destroyed: a reference in a static object may still be written
    // while the program ends.
    static auto* const targets = new std::unordered_map<std::string, Pair>();
    std::lock_guard<std::mutex> const lock(mutex);
    auto found = targets->find(name);
    if (found == targets->end()) found = targets->emplace(name, Pair{{name, true}, {name, false}}).first;
    return checked ? &found->second.checked : &found->second.unchecked;
}

/// Reads the name a definition refers to itself by; each definition befriends it.
struct DefinitionAccess {
    template <typename Definition>
    static RefTarget const* targetOf(Definition const& definition) {
        return definition.target_;
    }
};

/// The definition's own name, kept for its references: a definition needs an id.
inline RefTarget const* definitionTarget(Id const& id) {
    if (id.empty()) fail<std::invalid_argument>("a definition needs an id");
    return refTargetOf(id.name(), true);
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
    Ref(Definition const& definition)  // NOLINT(google-explicit-constructor): a definition stands where a reference is asked
        : target_(detail::DefinitionAccess::targetOf(definition)) {}

    /// A reference to markup that this library did not write, a page's own
    /// defs say: not checked, and written without the document's id prefix.
    /// Throws std::invalid_argument for an empty id.
    static Ref unchecked(Id const& id) {
        if (id.empty()) detail::fail<std::invalid_argument>("a reference needs an id");
        return Ref(detail::refTargetOf(id.name(), false));
    }

    /// The id it names, without a prefix.
    std::string const& name() const { return target_->name; }

    /// Whether a document checks it.
    bool checked() const { return target_->checked; }

private:
    explicit Ref(detail::RefTarget const* target) : target_(target) {}

    detail::RefTarget const* target_;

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
};

inline constexpr ReferenceUse paint_reference{
    {DefinitionKind::LinearGradient, DefinitionKind::RadialGradient, DefinitionKind::Pattern},
    "a gradient or a pattern",
    true,
    true};
inline constexpr ReferenceUse clip_reference{{DefinitionKind::ClipPath}, "a clip path", true, true};
inline constexpr ReferenceUse marker_reference{{DefinitionKind::Marker}, "a marker", false, false};
// A symbol's content is written at the document's scale and mirroring, which
// a pattern's and a symbol's own content share and a marker's does not.
inline constexpr ReferenceUse symbol_reference{{DefinitionKind::Symbol}, "a symbol", false, true};

/// Where an element is written: in the document's coordinates, in content of
/// its own (a pattern's or a symbol's), or in a marker's, in stroke widths.
enum class Coordinates : std::uint8_t { Document, OwnContent, Marker };

/// Every id a document has written, and which of them are definitions of
/// what kind, so that a reference is checked before it is written.
class WrittenIds {
public:
    /// Ids with the document's prefix.
    std::unordered_set<std::string> ids;

    /// Definitions by the name their references carry; one name has one target.
    std::unordered_map<RefTarget const*, DefinitionKind> definitions;

    /// Throws UnknownReference when no definition of that name was written,
    /// WrongReferenceKind when it does not fit the use, or when the use
    /// follows the document's coordinates and stands where they do not hold.
    void check(Ref const& ref, ReferenceUse const& use, Coordinates where, std::string_view prefix) const;
};

/// What a document hands down to the elements it writes. An element written
/// alone gets the default: no prefix, and no references checked.
struct WriteContext {
    std::string_view id_prefix;
    WrittenIds const* written = nullptr;
    // Inside a pattern, a marker or a symbol, the document's mapping does not
    // describe the coordinates.
    Coordinates coordinates = Coordinates::Document;
};

/// Appends "#" and the written name of ref: the prefix comes first unless the
/// reference is unchecked. Inside a document the reference is checked first.
inline void appendReferenceName(TextBuffer& out, Ref const& ref, ReferenceUse const& use, WriteContext const& context) {
    if (ref.checked() && context.written != nullptr)
        context.written->check(ref, use, context.coordinates, context.id_prefix);
    out.push_back('#');
    if (ref.checked()) out.append(context.id_prefix);  // checked names: nothing to escape
    out.append(ref.name());
}

/// Appends "url(#name)".
inline void appendReferenceUrl(TextBuffer& out, Ref const& ref, ReferenceUse const& use, WriteContext const& context) {
    out.append("url(");
    appendReferenceName(out, ref, use, context);
    out.push_back(')');
}

/// Appends name="url(#name)" and its blank.
inline void appendReferenceAttribute(TextBuffer& out, std::string_view name, Ref const& ref, ReferenceUse const& use,
                                     WriteContext const& context) {
    out.append(name);
    out.append("=\"");
    appendReferenceUrl(out, ref, use, context);
    out.append("\" ");
}

inline std::string_view definitionKindName(DefinitionKind kind) {
    static constexpr std::string_view names[] = {"a linear gradient", "a radial gradient", "a pattern",
                                                 "a clip path",       "a marker",          "a symbol"};
    return names[static_cast<std::size_t>(kind)];
}

inline void WrittenIds::check(Ref const& ref, ReferenceUse const& use, Coordinates where,
                              std::string_view prefix) const {
    auto const found = definitions.find(DefinitionAccess::targetOf(ref));
    bool const coordinates_hold = !(use.follows_user_space && where != Coordinates::Document) &&
                                  !(use.follows_user_scale && where == Coordinates::Marker);
    bool const fits = found != definitions.end() && use.kinds.contains(found->second) && coordinates_hold;
    if (fits) return;
    std::string const written_id = std::string(prefix) + ref.name();
    std::string const written_name = "\"" + written_id + "\"";
    if (found == definitions.end()) {
        if (ids.count(written_id) != 0)
            fail<WrongReferenceKind>(
                (written_name + " is not ").append(use.what).append(" but an element of the drawing"));
        fail<UnknownReference>("no definition " + written_name + " was added before this reference");
    }
    if (!use.kinds.contains(found->second))
        fail<WrongReferenceKind>(
            (written_name + " is ").append(definitionKindName(found->second)).append(", not ").append(use.what));
    if (use.follows_user_space)
        fail<WrongReferenceKind>(written_name + " is in the drawing's user space, which the content of a pattern, "
                                 "a marker or a symbol does not share: paint that content with colours");
    fail<WrongReferenceKind>(written_name + " is drawn at the drawing's scale, which a marker's content, in "
                             "stroke widths, does not share: put the symbol's shapes in the marker");
}

}  // namespace detail
}  // namespace svg
