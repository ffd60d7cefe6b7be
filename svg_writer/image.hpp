// Raster and SVG pictures: embedded in the file, or linked.
#pragma once

#include "detail/base64.hpp"
#include "detail/escape.hpp"
#include "detail/serializeable_of.hpp"
#include "detail/text_buffer.hpp"
#include "element.hpp"
#include "errors.hpp"
#include "geometry.hpp"
#include "id.hpp"
#include "markup.hpp"
#include "rectangle.hpp"
#include "stroke_style.hpp"
#include "url.hpp"

#include <atomic>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg {

namespace detail {

class Drawing;

template <typename>
class HeldCopy;

/// A MIME type's token: printable ASCII without blanks and the characters
/// that separate parts of a type.
inline bool isMimeToken(std::string_view text) {
    constexpr std::string_view separators = "()<>@,;:\\\"/[]?=";
    if (text.empty()) return false;
    for (char const c : text) {
        if (c <= ' ' || c > '~' || separators.find(c) != std::string_view::npos) return false;
    }
    return true;
}

/// The preserveAspectRatio values, by Fit.
inline constexpr std::string_view fit_names[] = {"xMidYMid meet", "xMidYMid slice", "none"};

/// "type/subtype", each a token.
inline bool isMimeType(std::string_view mime) {
    std::size_t const slash = mime.find('/');
    return slash != std::string_view::npos && isMimeToken(mime.substr(0, slash)) &&
           isMimeToken(mime.substr(slash + 1));
}

}  // namespace detail

/// A picture's bytes and their MIME type, for an Image to embed. The bytes
/// are shared, never copied, by every copy of the data and of its images.
class ImageData {
public:
    /// PNG bytes; throws std::invalid_argument unless they begin with the PNG signature.
    static ImageData png(std::vector<unsigned char> bytes) {
        static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (!startsWith(bytes, signature, sizeof signature))
            detail::fail<std::invalid_argument>("the bytes are not a PNG: its signature is missing");
        return ImageData(std::move(bytes), "image/png", Checked{});
    }

    /// JPEG bytes; throws std::invalid_argument unless they begin with FF D8 FF.
    static ImageData jpeg(std::vector<unsigned char> bytes) {
        static constexpr unsigned char signature[] = {0xFF, 0xD8, 0xFF};
        if (!startsWith(bytes, signature, sizeof signature))
            detail::fail<std::invalid_argument>("the bytes are not a JPEG: they do not begin with FF D8 FF");
        return ImageData(std::move(bytes), "image/jpeg", Checked{});
    }

    /// The text of an SVG file; throws std::invalid_argument unless, after
    /// blanks and a byte order mark, it begins with '<'.
    static ImageData svg(std::string const& text) {
        std::string_view rest = text;
        if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
        while (!rest.empty() &&
               (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '\n'))
            rest.remove_prefix(1);
        if (rest.empty() || rest.front() != '<')
            detail::fail<std::invalid_argument>("the text is not SVG: it does not begin with markup");
        return ImageData(std::vector<unsigned char>(text.begin(), text.end()), "image/svg+xml", Checked{});
    }

    /// Bytes of any type, unchecked; throws std::invalid_argument unless
    /// mime has the form type/subtype.
    ImageData(std::vector<unsigned char> bytes, std::string mime)
        : ImageData(std::move(bytes), checkedMime(std::move(mime)), Checked{}) {}

    ImageData(ImageData const& other) : bytes_(other.bytes_), mime_(other.mime_) {
        if (bytes_ != nullptr) bytes_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    ImageData(ImageData&& other) noexcept : bytes_(other.bytes_), mime_(std::move(other.mime_)) {
        other.bytes_ = nullptr;
    }
    ImageData& operator=(ImageData other) noexcept {
        SharedBytes* const held = bytes_;
        bytes_ = other.bytes_;
        other.bytes_ = held;
        mime_.swap(other.mime_);
        return *this;
    }
    ~ImageData() {
        // The last holder sees every other holder's use of the bytes before it frees them.
        if (bytes_ != nullptr && bytes_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete bytes_;
    }

    std::vector<unsigned char> const& bytes() const { return bytes_->bytes; }
    std::string const& mime() const { return mime_; }

private:
    /// The bytes, with the count of the data that hold them, freed with the
    /// last: a std::shared_ptr would cost every program that includes the
    /// library more to compile. The count is atomic, as a reference's name's
    /// is: copies held by several threads may be made in each of them at once.
    struct SharedBytes {
        explicit SharedBytes(std::vector<unsigned char> taken) : bytes(std::move(taken)) {}
        std::vector<unsigned char> const bytes;
        std::atomic<std::size_t> holders{1};
    };

    struct Checked {};
    ImageData(std::vector<unsigned char> bytes, std::string mime, Checked)
        : bytes_(new SharedBytes(std::move(bytes))), mime_(std::move(mime)) {}

    static std::string checkedMime(std::string mime) {
        if (!detail::isMimeType(mime))
            detail::fail<std::invalid_argument>("invalid MIME type \"" + mime + "\"");
        return mime;
    }

    static bool startsWith(std::vector<unsigned char> const& bytes, unsigned char const* signature,
                           std::size_t size) {
        if (bytes.size() < size) return false;
        for (std::size_t i = 0; i < size; ++i)
            if (bytes[i] != signature[i]) return false;
        return true;
    }

    SharedBytes* bytes_;  // never null but in data moved from
    std::string mime_;
};

/// How a picture fills its box when their proportions differ: whole and
/// centered, covering the box and cut, or stretched to it.
enum class Fit { Meet, Slice, Stretch };

/// A picture over the user ranges a Rectangle of the same corner and size
/// covers, its first row at the top of the page under every origin. The
/// document that holds one declares the xlink namespace.
class Image : public detail::SerializeableOf<Image>, public Element, public detail::ElementSetters<Image> {
public:
    static constexpr std::string_view element_name = "image";

    /// Embeds the data, as base64 in the file: it costs 4/3 of its size
    /// there. A very large picture is better linked.
    Image(Point const& at, double box_width, double box_height, ImageData data)
        : corner(at), width(box_width), height(box_height), data_(std::move(data)) {}

    /// A picture that the viewer loads from href.
    static Image linked(Point const& at, double box_width, double box_height, Url href) {
        return Image(at, box_width, box_height, std::move(href));
    }

    Image& withFit(Fit value) {
        fit = value;
        return *this;
    }

    /// false asks the viewer to draw each pixel as a square, unblended, for
    /// heat maps; a hint that some viewers (Firefox) follow and others do not.
    Image& withSmooth(bool value) {
        smooth = value;
        return *this;
    }

    /// An image writes xlink:href.
    bool needsXlink() const { return true; }

    /// The element levels the image writes: its own, and its title and description.
    std::size_t levels() const { return 1 + detail::innerLevels(*this); }

    Point corner;
    double width;
    double height;
    std::optional<Fit> fit;      // unset: the viewer's default, which is Meet
    std::optional<bool> smooth;  // false: image-rendering="optimizeSpeed"; unset or true: nothing

private:
    Image(Point const& at, double box_width, double box_height, Url href)
        : corner(at), width(box_width), height(box_height), href_(std::move(href)) {}

    void append(detail::TextBuffer& out, Layout const& layout, detail::WriteContext const& context) const {
        detail::Interval const x =
            detail::intervalBetween(translateX(corner.x, layout), translateX(corner.x + width, layout));
        detail::Interval const y =
            detail::intervalBetween(translateY(corner.y, layout), translateY(corner.y + height, layout));
        detail::appendElemStart(out, "image");
        detail::appendIdAndClasses(out, *this, context);
        detail::appendAttribute(out, "x", x.start, "");
        detail::appendAttribute(out, "y", y.start, "");
        detail::appendAttribute(out, "width", x.length, "");
        detail::appendAttribute(out, "height", y.length, "");
        if (data_) {
            out.append("xlink:href=\"data:");
            detail::appendEscapedAttributeValue(out, data_->mime());
            out.append(";base64,");
            detail::appendBase64(out, data_->bytes().data(), data_->bytes().size());
            out.append("\" ");
        } else {
            detail::appendUrlAttribute(out, "xlink:href", *href_);
        }
        if (fit) {
            constexpr std::size_t room =
                detail::maxKeywordAttributeLength("preserveAspectRatio", detail::fit_names);
            out.commit(detail::writeKeywordAttribute(out.reserve(room), "preserveAspectRatio",
                                                     detail::nameOf(*fit, detail::fit_names)));
        }
        if (smooth == false) out.append("image-rendering=\"optimizeSpeed\" ");
        detail::appendOpacityAndClip(out, *this, context);
        attributes.append(out);
        detail::appendElementEnd(out, *this, "image", layout, context);
    }

    void collectIds(detail::FoundIds& ids) const {
        if (!id.empty()) ids.add(id);
    }

    void checkReferences(detail::WriteContext const& context) const {
        detail::checkClipFilterAndMask(*this, context);
    }

    std::optional<ImageData> data_;
    std::optional<Url> href_;

    template <typename>
    friend class detail::HeldCopy;
    friend class detail::Drawing;
    friend class detail::SerializeableOf<Image>;
};

}  // namespace svg
