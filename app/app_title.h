// Names the application shows. One title for the window, its message boxes
// and the application, so a box is known to come from this window.
#pragma once

namespace torvel {

inline constexpr const char* kApplicationTitle = "G Code Torvel Program";
inline constexpr const char* kHelpFileName = "G Code Torvel Help.pdf";

}  // namespace torvel
