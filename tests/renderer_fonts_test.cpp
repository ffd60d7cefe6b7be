// The renderers' font configuration, tried with fontconfig's own tools under
// the variables that the renderers are given: fontconfig applies the tests'
// file and no other, shows the fonts of fonts-dejavu-core alone, puts a
// DejaVu family first for each family that the pictures or Chromium's
// defaults name (Chromium takes a font only for the family put first),
// slants italic text, and keeps its cache in the test's own directory.
#include "support/renderers.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using test_support::ProgramRun;

std::vector<std::string> sortedLines(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The configuration files that fontconfig applied, which fc-conflist lists
// as "+ FILE: DESCRIPTION" (and those it only knows of with "-").
std::vector<std::string> appliedFiles(std::string const& conflist_output) {
    std::vector<std::string> files;
    for (std::string const& line : sortedLines(conflist_output))
        if (line.compare(0, 2, "+ ") == 0) files.push_back(line.substr(2, line.find(": ") - 2));
    return files;
}

class RenderersFonts : public testing::Test {
protected:
    // One of fontconfig's tools, run as the renderers are.
    ProgramRun runTool(std::vector<std::string> const& command) {
        return runTool(command, test_support::fontSettings(cache_.path()));
    }
    ProgramRun runTool(std::vector<std::string> const& command, std::vector<std::string> const& settings) {
        return test_support::runProgram(cache_.path(), command, RLIM_INFINITY, settings);
    }

    test_support::TempDir cache_;
};

// FONTCONFIG_FILE in the test process, as a user may set it for themselves
// (or not at all, for null), for as long as it lives.
class UsersFontconfigFile {
public:
    explicit UsersFontconfigFile(char const* value) {
        if (char const* const set = std::getenv("FONTCONFIG_FILE")) previous_ = set;
        assign(value);
    }
    UsersFontconfigFile(UsersFontconfigFile const&) = delete;
    UsersFontconfigFile& operator=(UsersFontconfigFile const&) = delete;
    ~UsersFontconfigFile() { assign(previous_ ? previous_->c_str() : nullptr); }

private:
    static void assign(char const* value) {
        if (value)
            setenv("FONTCONFIG_FILE", value, 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }

    std::optional<std::string> previous_;
};

// Whatever the user running the tests has chosen for themselves, which stays theirs.
TEST_F(RenderersFonts, FontconfigAppliesTheTestsFileAndNoOther) {
    for (char const* users : {static_cast<char const*>(nullptr), "/etc/fonts/fonts.conf"}) {
        UsersFontconfigFile const setting(users);
        std::string const what = users ? std::string("the user's ") + users : "none of the user's";
        ProgramRun const run = runTool({SVG_FC_CONFLIST_PATH});
        EXPECT_EQ(run.exit_status, 0) << what << ":\n" << run.output;
        EXPECT_EQ(appliedFiles(run.output), std::vector<std::string>{test_support::renderer_fonts})
            << what << ":\n"
            << run.output;
        EXPECT_EQ(run.output.find("Fontconfig"), std::string::npos) << what << ", an error or a warning:\n"
                                                                    << run.output;
        char const* const after = std::getenv("FONTCONFIG_FILE");
        EXPECT_EQ(std::string(after ? after : "(unset)"), users ? users : "(unset)")
            << "the test process's own";
    }
}

// Fontconfig falls back on the system's configuration when it cannot read the
// file it is given: the check above then finds other files applied.
TEST_F(RenderersFonts, AFileThatFontconfigCannotReadIsNotAmongTheApplied) {
    std::string const malformed = cache_ / "malformed.conf";
    std::ofstream(malformed) << "<fontconfig><dir>";
    for (std::string const& file : {cache_ / "missing.conf", malformed}) {
        ProgramRun const run = runTool({SVG_FC_CONFLIST_PATH}, {"FONTCONFIG_FILE=" + file});
        std::vector<std::string> const applied = appliedFiles(run.output);
        EXPECT_EQ(std::count(applied.begin(), applied.end(), file), 0) << file << ":\n" << run.output;
        EXPECT_NE(run.output.find("Fontconfig error"), std::string::npos) << file << ":\n" << run.output;
    }
}

// Exactly what fonts-dejavu-core installs, though fonts-dejavu-extra puts
// more in the same directory and other packages put more elsewhere.
TEST_F(RenderersFonts, TheFontsAreThoseOfFontsDejavuCoreAlone) {
    ProgramRun const run = runTool({SVG_FC_LIST_PATH, "--format=%{file}\\n"});
    ASSERT_EQ(run.exit_status, 0) << run.output;
    std::string const dir = "/usr/share/fonts/truetype/dejavu/";
    EXPECT_EQ(sortedLines(run.output),
              (std::vector<std::string>{dir + "DejaVuSans-Bold.ttf", dir + "DejaVuSans.ttf",
                                        dir + "DejaVuSansMono-Bold.ttf", dir + "DejaVuSansMono.ttf",
                                        dir + "DejaVuSerif-Bold.ttf", dir + "DejaVuSerif.ttf"}));
}

TEST_F(RenderersFonts, EachFamilyNamedPutsADejaVuFamilyFirstAndMatchesItsFont) {
    struct Case {
        char const* pattern;
        char const* first_family;  // after fontconfig's substitutions: the one Chromium insists on
        char const* font_file;     // the font that fontconfig matches
    } const cases[] = {
        {"Verdana", "DejaVu Sans", "DejaVuSans.ttf"},
        {"Verdana:bold", "DejaVu Sans", "DejaVuSans-Bold.ttf"},
        {"Arial", "DejaVu Sans", "DejaVuSans.ttf"},
        {"sans-serif", "DejaVu Sans", "DejaVuSans.ttf"},
        {"Sans", "DejaVu Sans", "DejaVuSans.ttf"},
        {"Times New Roman", "DejaVu Serif", "DejaVuSerif.ttf"},
        {"serif:bold", "DejaVu Serif", "DejaVuSerif-Bold.ttf"},
        {"monospace", "DejaVu Sans Mono", "DejaVuSansMono.ttf"},
        // A family that no font has: rsvg-convert draws it in DejaVu Sans; Chromium takes none.
        {"No Such Family", "No Such Family", "DejaVuSans.ttf"},
    };
    for (Case const& c : cases) {
        ProgramRun const pattern =
            runTool({SVG_FC_PATTERN_PATH, "--config", "--format=%{family[0]}", c.pattern});
        EXPECT_EQ(pattern.output, c.first_family) << c.pattern;
        ProgramRun const match = runTool({SVG_FC_MATCH_PATH, "--format=%{file}", c.pattern});
        EXPECT_EQ(std::filesystem::path(match.output).filename(), c.font_file)
            << c.pattern << ": " << match.output;
    }
}

TEST_F(RenderersFonts, ItalicIsSlantedAndEdgesAreSmoothedGrey) {
    struct Case {
        char const* pattern;
        char const* format;
        char const* properties;
    } const cases[] = {
        // Slant 110 is oblique, made by the matrix that leans the upright glyphs.
        {"Verdana:italic", "%{slant}/%{matrix}", "110/1 0.2 0 1"},
        {"Verdana", "%{slant}/%{matrix}", "0/"},
        // Hint style 1 is slight; rgba 5 is none: grey edges, no coloured fringes for the probes.
        {"Verdana", "%{antialias}/%{hinting}/%{hintstyle}/%{rgba}", "True/True/1/5"},
    };
    for (Case const& c : cases) {
        ProgramRun const match = runTool({SVG_FC_MATCH_PATH, std::string("--format=") + c.format, c.pattern});
        EXPECT_EQ(match.output, c.properties) << c.pattern << " " << c.format;
    }
}

TEST_F(RenderersFonts, FontconfigKeepsItsCacheInTheDirectoryItIsGiven) {
    ASSERT_EQ(runTool({SVG_FC_LIST_PATH}).exit_status, 0);
    std::vector<std::string> caches;
    std::error_code none;
    for (auto const& entry : std::filesystem::directory_iterator(cache_.path() / "fontconfig", none))
        if (entry.path().filename().string().find(".cache-") != std::string::npos)
            caches.push_back(entry.path().filename());
    EXPECT_EQ(caches.size(), 1u) << "one cache, for the one directory of fonts";
}

}  // namespace
