/*
 * Expands each row of profiles.def into a TMachineProfile initialiser through the PROFILE macro,
 * with the rows' short words defined only around that include and undefined right after it. The
 * table is then only read: a look-up by name, its first row as the default, begin and end pointers
 * for walking it in order, and its names joined for messages.
 */
#include "conversion/machine_profile.h"

#include <iterator>

#include "conversion/text.h"

namespace torvel {
namespace {

// The words of profiles.def.
#define AS_CHOSEN kRotaryAsChosen
#define AS_WRITTEN TFeedMode::fmAsWritten
#define INVERSE_TIME TFeedMode::fmInverseTime
#define XYZ_FIRST TRateRule::rrXyzFirst
#define DEGREES_AS_MM TRateRule::rrDegreesAsMm
// AS_READ gives feedDecimals -1, which the header reads as keeping the input's own decimals.
#define AS_READ (-1)
#define AS_BEFORE TLineEnding::leAsBefore
#define CRLF TLineEnding::leCrLf
#define LF TLineEnding::leLf
#define KEPT TCommentRule::crKept
#define PARENTHESES TCommentRule::crParenthesesOnly
#define GRBL_CODES                                                                         \
  "G0 G1 G2 G3 G4 G10L2 G10L20 G17 G18 G19 G20 G21 G28 G28.1 G30 G30.1 G38.2 G38.3 G38.4 " \
  "G38.5 G40 G43.1 G49 G53 G54 G55 G56 G57 G58 G59 G61 G80 G90 G91 G91.1 G92 G92.1 G93 "   \
  "G94 M0 M1 M2 M3 M4 M5 M7 M8 M9 M30 M56"
// clang-format off
#define PROFILE(name, rotary, dir, feed, rate, lin, rot, f, lineEnd, codes, comments, wrapper, \
                fEvery, maxF, minRate, travel, baud)                                           \
  {name, rotary, dir, feed, rate, lin, rot, f, lineEnd, codes, comments, wrapper,              \
   fEvery, maxF, minRate, travel, baud},
// clang-format on

const TMachineProfile kProfiles[] = {
#include "conversion/profiles.def"
};

#undef PROFILE
#undef GRBL_CODES
#undef PARENTHESES
#undef KEPT
#undef LF
#undef CRLF
#undef AS_BEFORE
#undef AS_READ
#undef DEGREES_AS_MM
#undef XYZ_FIRST
#undef INVERSE_TIME
#undef AS_WRITTEN
#undef AS_CHOSEN

}  // namespace

// Lower-cases the asked name once and compares it with each row's name as stored; the first match
// in table order wins, and nullptr comes back when none matches.
const TMachineProfile* FindProfile(std::string_view name) {
  const std::string wanted = LowerCase(name);
  for (const TMachineProfile& p : kProfiles) {
    if (wanted == p.name) return &p;
  }
  return nullptr;
}

// The default is whichever row profiles.def puts first.
const TMachineProfile& GenericProfile() { return kProfiles[0]; }

const TMachineProfile* ProfilesBegin() { return std::begin(kProfiles); }
const TMachineProfile* ProfilesEnd() { return std::end(kProfiles); }

std::string ProfileNames() {
  std::string names;
  for (const TMachineProfile& p : kProfiles) {
    // The separator goes in only from the second name on: rows named a and b give "a, b".
    if (!names.empty()) names += ", ";
    names += p.name;
  }
  return names;
}

}  // namespace torvel
