// Takes one input line apart into words and builds its output line.
#pragma once

#include <string>
#include <string_view>

#include "conversion/block.h"

namespace torvel {

// Reads `line` through the handlers. Leaves the trimmed output line in
// b.outputLine (empty when the line produced nothing). A line to `flatten`
// is written as a comment and reported instead. `traits`: what normalising
// saw of the line; a plain line is not searched for comments and bytes
// that are not G code.
void ReadBlock(TBlock& b, std::string_view line, bool flatten = false,
               const TLineTraits& traits = {});

// Trims the finished output line in place.
void FinishOutputLine(TBlock& b);

// Position of the first ";" outside parentheses, or npos.
std::size_t FindSemicolonComment(std::string_view line);

}  // namespace torvel
