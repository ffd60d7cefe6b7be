// Which form of the system calls the library uses: Linux's own extensions
// where it runs on Linux, unless SVG_WRITER_NO_LINUX_EXTENSIONS is defined;
// what every POSIX system offers elsewhere (macOS, the BSDs).
#pragma once

#if defined(__linux__) && !defined(SVG_WRITER_NO_LINUX_EXTENSIONS)
#define SVG_WRITER_LINUX_EXTENSIONS 1
#else
#define SVG_WRITER_LINUX_EXTENSIONS 0
#endif
