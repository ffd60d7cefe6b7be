// A PNG file decoded into 8-bit RGBA pixels, row by row from the top.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_support {

struct Rgba {
    std::uint8_t red, green, blue, alpha;
};

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Rgba> pixels;
    std::string error;  // empty when the file was read

    /// The pixel in column x of row y, row 0 being the top.
    Rgba at(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
};

/// Reads the file with libpng's simplified interface, whatever its colour type.
inline RgbaImage readPng(std::string const& path) {
    RgbaImage result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        result.error = image.message;
        return result;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<Rgba> pixels(std::size_t{image.width} * image.height);
    static_assert(sizeof(Rgba) == 4);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        result.error = image.message;
        png_image_free(&image);
        return result;
    }
    result.width = image.width;
    result.height = image.height;
    result.pixels = std::move(pixels);
    return result;
}

}  // namespace test_support
