// The text of a picture's labels: UTF-8 read one character at a time, and
// a file's name made fit to show.
#pragma once

#include <string>
#include <vector>

namespace torvel {

// The characters of `utf8`; a byte that starts no valid sequence stands
// for itself as U+FFFD.
std::vector<char32_t> CodePoints(const std::string& utf8);

// At most this many characters of a name are shown: the end, which tells
// one job's file from the next.
inline constexpr std::size_t kShownNameChars = 48;

// The last part of `path`, valid UTF-8 with "?" for control characters
// and unreadable bytes, cut at the front to kShownNameChars with "...".
std::string ShownFileName(const std::string& path);

}  // namespace torvel
