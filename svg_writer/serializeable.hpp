// The root of everything that turns itself into markup text.
#pragma once

#include "geometry.hpp"

#include <string>

namespace svg {

/// An object that writes itself as markup under a drawing's layout.
class Serializeable {
public:
    Serializeable() = default;
    Serializeable(Serializeable const&) = default;
    Serializeable& operator=(Serializeable const&) = default;
    virtual ~Serializeable() {}

    /// The object's markup text under the given layout, as a new string.
    virtual std::string toString(Layout const& layout) const = 0;
};

}  // namespace svg
