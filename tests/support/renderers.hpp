// An SVG file drawn into RGBA pixels by a real renderer: rsvg-convert, or
// headless Chromium as a browser shows the file, or as it stands at a time
// of its animations. Both leave the background transparent, so a probe
// reads the same pixels under either; both see the fonts of
// tests/data/fonts.conf alone.
#pragma once

#include "png_image.hpp"
#include "privileges.hpp"
#include "run_program.hpp"
#include "temp_dir.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

enum class Renderer { RsvgConvert, Chromium };

inline Renderer const all_renderers[] = {Renderer::RsvgConvert, Renderer::Chromium};

/// A name fit for a test's name: letters and underscores only.
inline std::string nameOf(Renderer renderer) {
    return renderer == Renderer::RsvgConvert ? "rsvg_convert" : "chromium";
}

/// The suffix of a test's name that runs under each renderer in turn, for
/// INSTANTIATE_TEST_SUITE_P.
struct RendererName {
    template <typename ParamInfo>
    std::string operator()(ParamInfo const& info) const {
        return nameOf(info.param);
    }
};

/// How a failed test names its renderer.
inline void PrintTo(Renderer renderer, std::ostream* out) { *out << nameOf(renderer); }

/// The number in the attribute `name="…"` of the root's start tag, or NaN.
/// A unit after the number ("px") is ignored.
inline double rootAttribute(std::string const& svg, std::string const& name) {
    std::size_t const root = svg.find("<svg ");
    if (root == std::string::npos) return std::nan("");
    std::size_t const tag_end = svg.find('>', root);
    std::size_t const at = svg.find(" " + name + "=\"", root);
    if (at == std::string::npos || at > tag_end) return std::nan("");
    return std::strtod(svg.c_str() + at + name.size() + 3, nullptr);
}

/// The window Chromium is given: the picture's own size, so that the page
/// holds the picture and nothing else, and no scroll bar takes its pixels.
struct WindowSize {
    std::uint32_t width = 0, height = 0;
};

inline bool windowSizeOf(std::string const& svg, WindowSize& size) {
    double const width = rootAttribute(svg, "width"), height = rootAttribute(svg, "height");
    if (!(width >= 1 && width <= 10000 && height >= 1 && height <= 10000)) return false;
    size.width = static_cast<std::uint32_t>(std::ceil(width));
    size.height = static_cast<std::uint32_t>(std::ceil(height));
    return true;
}

inline std::vector<std::string> chromiumCommand(std::filesystem::path const& svg_file,
                                                std::filesystem::path const& profile, WindowSize size,
                                                std::string const& png) {
    std::vector<std::string> command = {
        SVG_CHROMIUM_PATH,
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--hide-scrollbars",
        "--force-device-scale-factor=1",
        "--default-background-color=00000000",
        "--user-data-dir=" + profile.string(),
        "--window-size=" + std::to_string(size.width) + "," + std::to_string(size.height),
        "--screenshot=" + png,
    };
    // Chromium refuses to start its sandbox as root, and says so.
    if (runningAsRoot()) command.push_back("--no-sandbox");
    command.push_back(svg_file.string());
    return command;
}

/// The renderers' font configuration: the fonts of fonts-dejavu-core and no
/// other, so that a text is as wide on every machine, whatever else it has.
inline char const renderer_fonts[] = SVG_TEST_DATA_DIR "/fonts.conf";

/// The variables a renderer, or one of fontconfig's tools, runs with so that
/// fontconfig reads renderer_fonts alone and keeps its cache in cache_dir,
/// apart from the system's and the user's.
inline std::vector<std::string> fontSettings(std::filesystem::path const& cache_dir) {
    return {std::string("FONTCONFIG_FILE=") + renderer_fonts, "XDG_CACHE_HOME=" + cache_dir.string()};
}

/// The page that shows an SVG drawing as it stands a number of seconds
/// after it began: the drawing inline, from its root on, in XHTML so that it
/// is read as XML as its own file would be, and a script after it that
/// pauses its animations and sets their clock: on every svg element, since
/// Chromium keeps a clock for each, an inner drawing's its own. The script
/// runs while the page is read, before its load ends, and so before
/// Chromium's screenshot.
inline std::string pageAt(std::string const& svg, double seconds) {
    std::size_t const root = svg.find("<svg ");
    std::ostringstream page;
    page.precision(17);
    page << "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><style>html, body { margin: 0; padding: 0 } "
            "svg { display: block }</style></head><body>\n"
         << (root == std::string::npos ? svg : svg.substr(root))
         << "<script>var svg_namespace = \"http://www.w3.org/2000/svg\";\n"
            "Array.prototype.forEach.call(document.getElementsByTagNameNS(svg_namespace, \"svg\"), "
            "function (svg) { svg.pauseAnimations(); svg.setCurrentTime("
         << seconds << "); });</script>\n</body></html>\n";
    return page.str();
}

/// The file drawn by a renderer, by Chromium as it stands at a time when
/// one is given. On failure the image's error says why, with what the
/// renderer printed.
inline RgbaImage renderFile(Renderer renderer, std::filesystem::path const& svg_file,
                            std::optional<double> seconds) {
    RgbaImage failed;
    // Fontconfig would take the system's fonts instead, and say so only on standard error.
    if (!std::ifstream(renderer_fonts)) {
        failed.error = std::string("cannot read the renderers' font configuration ") + renderer_fonts;
        return failed;
    }
    // The PNG, Chromium's profile and fontconfig's cache: fresh each time, so no run sees another's.
    TempDir work;
    std::filesystem::path const file = std::filesystem::absolute(svg_file);
    std::string const png = work / "out.png";
    std::vector<std::string> const fonts = fontSettings(work.path());
    ProgramRun run;
    if (renderer == Renderer::RsvgConvert) {
        run =
            runProgram(work.path(), {SVG_RSVG_CONVERT_PATH, "-o", png, file.string()}, RLIM_INFINITY, fonts);
    } else {
        std::string const svg = readFile(file);
        WindowSize size;
        if (!windowSizeOf(svg, size)) {
            failed.error = "no width and height of at least 1 pixel on the root of " + file.string();
            return failed;
        }
        std::filesystem::path shown = file;
        if (seconds) {
            shown = work.path() / "page.xhtml";
            std::ofstream(shown) << pageAt(svg, *seconds);
        }
        std::filesystem::create_directory(work.path() / "profile");
        run = runProgram(work.path(), chromiumCommand(shown, work.path() / "profile", size, png),
                         RLIM_INFINITY, fonts);
    }
    RgbaImage picture;
    if (run.exit_status != 0)
        picture.error = nameOf(renderer) + " exited with status " + std::to_string(run.exit_status);
    else
        picture = readPng(png);
    if (!picture.error.empty()) picture.error += "\n" + run.output;
    return picture;
}

/// The file drawn by the renderer, as a viewer shows it when it opens it.
inline RgbaImage render(Renderer renderer, std::filesystem::path const& svg_file) {
    return renderFile(renderer, svg_file, std::nullopt);
}

/// The file drawn by Chromium as it stands that many seconds after it began,
/// its animations paused there.
inline RgbaImage renderAt(std::filesystem::path const& svg_file, double seconds) {
    return renderFile(Renderer::Chromium, svg_file, seconds);
}

}  // namespace test_support
