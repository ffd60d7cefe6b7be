// Which form of the system calls the library uses: Windows' own where it is
// built for Windows (_WIN32, by MSVC and MinGW alike); Linux's own extensions
// where it runs on Linux, unless SVG_WRITER_NO_LINUX_EXTENSIONS is defined;
// what every POSIX system offers elsewhere (macOS, the BSDs).
#pragma once

#if defined(_WIN32)
#define SVG_WRITER_WINDOWS 1
#else
#define SVG_WRITER_WINDOWS 0
#endif

#if defined(__linux__) && !defined(SVG_WRITER_NO_LINUX_EXTENSIONS)
#define SVG_WRITER_LINUX_EXTENSIONS 1
#else
#define SVG_WRITER_LINUX_EXTENSIONS 0
#endif
