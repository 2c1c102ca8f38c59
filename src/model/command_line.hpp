#pragma once

// A button's parameters as the arguments of the program it starts. The
// parameters are one line of text in the configuration; the program gets a
// list, and the rule between the two is this one: blanks separate, double
// quotes group, three double quotes in a row stand for one. It is the rule
// the launcher has always split parameters by, so stored parameters keep
// their meaning.

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The arguments in a line of parameters. Blanks are the ASCII ones (space,
// tab, line feed, vertical tab, form feed, carriage return) and the Unicode
// separators in UTF-8 (next line, no-break space and the other spaces, the
// line and paragraph separators). Empty arguments ("") do not survive.
std::vector<std::string> splitParameters(std::string_view parameters);

// One argument written so that splitParameters gives it back whole. An
// empty argument cannot be written.
std::string quoteArgument(std::string_view argument);

} // namespace tarvo
