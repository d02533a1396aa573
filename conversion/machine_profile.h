// What a controller expects of the output, one row per controller: the rows
// themselves are in conversion/profiles.def, where a user can read them.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

// The rotary word's letter when the profile does not name one: the rotary
// axis chosen for the run (A, B or C).
inline constexpr char kRotaryAsChosen = 0;

// The feed mode a run takes when none is asked for.
enum class TFeedMode { fmAsWritten, fmInverseTime };

// How a controller reads an F per minute on a move that turns the rotary.
// rrXyzFirst: along X, Y and Z when any of them moves, else in degrees per
// minute. rrDegreesAsMm: along one length of millimetres and degrees.
enum class TRateRule { rrXyzFirst, rrDegreesAsMm };

// How output lines end. leAsBefore: CR LF after each program line's output,
// the notes it makes on lines of their own parted by LF alone, blanks left
// where they stood (the output as it always was). leCrLf, leLf: every line
// ends so, without blanks at either end.
enum class TLineEnding { leAsBefore, leCrLf, leLf };

// What becomes of the program's comments.
enum class TCommentRule { crKept, crParenthesesOnly };

struct TMachineProfile {
  const char* name;
  char rotaryLetter;  // kRotaryAsChosen or the letter written instead
  int direction;      // +1 as RS274 and ISO 841 turn, -1 the other way
  TFeedMode feedMode;
  TRateRule rateRule;
  int linearDecimals;  // mm
  int rotaryDecimals;  // degrees
  int feedDecimals;    // at most, F per minute; -1 as the input gives it
  TLineEnding lineEnding;
  // "*" every code the run writes; "* -G10L20" all but those; else the
  // list of the codes accepted ("G0 G1 ... M30").
  const char* acceptedCodes;
  TCommentRule comments;
  // Lines around the program: "%" a line of its own before and after it,
  // "O01000" a program number after the first.
  const char* wrapper;
  // In inverse time: an F on every feed block, the largest F the
  // controller reads (0: no limit), and the least rate (units per minute
  // over the X, Y, Z length) it clamps an inverse-time move to (0: none).
  bool inverseTimeFEveryBlock;
  double inverseTimeMaxF;
  double inverseTimeMinRate;
  double travelLimit;  // degrees either way from 0; 0: no limit
  // Bits a second of the serial link the program is streamed over; 0: none.
  double serialBaud;
};

// The profile called `name` (any case), or nullptr.
const TMachineProfile* FindProfile(std::string_view name);
// Today's output: the default.
const TMachineProfile& GenericProfile();
// The rows in the table's order.
const TMachineProfile* ProfilesBegin();
const TMachineProfile* ProfilesEnd();
// "generic, linuxcnc, ...": the names, for a message that refuses another.
std::string ProfileNames();

}  // namespace torvel
