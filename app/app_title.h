// Names the application shows. One title for the window, its message boxes
// and the application, so a box is known to come from this window.
#pragma once

namespace torvel {

inline constexpr const char* kApplicationTitle = "G Code Torvel Program";
inline constexpr const char* kHelpFileName = "G Code Torvel Help.pdf";
// The same help as a web page, beside the PDF, for a desktop without a PDF viewer.
inline constexpr const char* kHelpPageFileName = "G Code Torvel Help.html";

}  // namespace torvel
