// Saves a sample document to the path it is given, for the tests that run it
// under strace to make system calls fail. Usage: svg_writer_save_helper PATH
// LABEL_LENGTH. Exit status 0 when save returned true, 1 when false.
#include "support/sample_document.hpp"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    return test_support::sampleDocument(argv[1], std::strtoul(argv[2], nullptr, 10)).save() ? 0 : 1;
}
