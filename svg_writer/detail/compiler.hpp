// What the library asks of the compiler beyond the standard: which functions
// are kept out of line, which are always inlined and which are rarely run.
// g++ and clang read them as gnu:: attributes; MSVC, which warns on an
// attribute it does not know (C5030, an error under /WX), gets its own
// spelling where it has one, and nothing where it has none.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define SVG_WRITER_NOINLINE [[gnu::noinline]]
#define SVG_WRITER_ALWAYS_INLINE [[gnu::always_inline]]
#define SVG_WRITER_COLD [[gnu::cold]]
#elif defined(_MSC_VER)
#define SVG_WRITER_NOINLINE __declspec(noinline)
// __forceinline is a storage keyword too, which MSVC refuses next to inline.
#define SVG_WRITER_ALWAYS_INLINE
#define SVG_WRITER_COLD
#else
#define SVG_WRITER_NOINLINE
#define SVG_WRITER_ALWAYS_INLINE
#define SVG_WRITER_COLD
#endif
