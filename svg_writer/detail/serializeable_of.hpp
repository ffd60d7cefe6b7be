// The text of an element that is not a shape, written alone.
#pragma once

#include "../geometry.hpp"
#include "../ref.hpp"
#include "../serializeable.hpp"
#include "text_buffer.hpp"

#include <string>

namespace svg::detail {

/// The base of an element, Kind, that is not a shape: Kind's one writer is
/// append(out, layout, context), which a document calls and which Kind lets
/// this base call too (as a friend, where it is private). toString writes the
/// same lines with no document around them.
template <typename Kind>
class SerializeableOf : public Serializeable {
public:
    /// The element's lines, written alone: no document, so no id prefix.
    std::string toString(Layout const& layout) const override {
        return textOf(
            [&](TextBuffer& out) { static_cast<Kind const&>(*this).append(out, layout, WriteContext()); });
    }
};

}  // namespace svg::detail
