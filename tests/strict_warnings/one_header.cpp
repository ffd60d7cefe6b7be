// Compiled, never run, by the strict_warnings tests once for each header, named
// by SVG_WRITER_HEADER: each header must compile on its own, as the first and
// only one a consumer includes.
#include SVG_WRITER_HEADER

int main() { return 0; }
