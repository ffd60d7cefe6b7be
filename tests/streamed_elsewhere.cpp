// A value whose operator<< is only declared here, with <iosfwd>, and defined
// in markup_test.cpp: svg.hpp alone must let attribute() stream it, as it did
// when it brought <sstream>.
#include <svg_writer/svg.hpp>

#include <iosfwd>
#include <string>

namespace streamed_elsewhere {

struct Label {
    int number;
};
std::ostream& operator<<(std::ostream& out, Label const& label);

std::string labelAttribute(int number) {
    return svg::attribute("label", Label{number});
}

}  // namespace streamed_elsewhere
