// Writing text to a file: the one place where the library touches the disk.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace svg::detail {

/// Writes the pieces, one after another, into the file at path, replacing its
/// content. True only when the file was opened, written and closed without error.
inline bool writeFile(std::string const& path, std::vector<std::string_view> const& pieces) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    for (std::string_view piece : pieces) file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    file.close();
    return !file.fail();
}

}  // namespace svg::detail
