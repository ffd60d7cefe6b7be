// Undoing a change that fails part-way, in builds with exceptions and without.
#pragma once

#include "compiler.hpp"

namespace svg::detail {

/// Runs change(); when it throws, runs undo() and lets the exception go on.
/// Without exceptions nothing is ever thrown: a failed allocation ends the
/// program inside the standard library, and nothing is left to undo. Always
/// inlined: it wraps the document's hot path, where a call costs as much as
/// the small shape it adds.
template <typename Change, typename Undo>
SVG_WRITER_ALWAYS_INLINE inline void undoOnFailure(Change&& change, Undo&& undo) {
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
    try {
        change();
    } catch (...) {
        undo();
        throw;
    }
#else
    static_cast<void>(undo);
    change();
#endif
}

}  // namespace svg::detail
