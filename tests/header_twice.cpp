/*
 * Links two translation units into one program and expects the same text from the document each
 * builds.
 */
#include <svg_writer/svg.hpp>

#include <gtest/gtest.h>

std::string headerOnceText();

TEST(Headers, UmbrellaHeaderLinksFromTwoTranslationUnits) {
    svg::Document const document("a.svg",
                                 svg::Layout(svg::Dimensions(1, 1), svg::Layout::TopLeft, 1, svg::Point(0, 0)));
    EXPECT_EQ(headerOnceText(), document.toString());
}
