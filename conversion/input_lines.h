// The lines of the input program in reading order, with room for the lines
// an arc inserts right after its own line. The program is held as the text
// of the file; each line is cut out and normalised when it is read, and
// inserted lines are produced when they are read, so memory stays at the
// size of the file however many segments the arcs give.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "conversion/normalise.h"

namespace torvel {

// One line an arc inserts: "G1 X.. Y.." and the optional words, held as
// the values its 4-decimal texts read back as, so the line need not be
// written out and read again.
struct TSegmentMove {
  // A feed move ("G1"), a rapid ("G0") or a dwell ("G4 P<seconds>") of an
  // expanded drilling cycle.
  enum TKind { skFeed, skRapid, skDwell } kind = skFeed;
  double dwellSeconds = 0;
  double x = 0, y = 0, z = 0, a = 0, b = 0, c = 0;
  bool hasX = true, hasY = true;  // an XZ or YZ arc leaves out its unmoved linear axis
  bool hasZ = false, hasA = false, hasB = false, hasC = false;
  bool machineCoordinates = false;  // ends with G53
  bool timed = true;  // false: the arc has counted its own time
  double inverseFeed = 0;  // > 0: the segment's F in inverse time (1 / minutes)
};

// What a line read from InputLines is.
enum class TLineKind {
  lkProgram,  // a line of the program, normalised
  lkSegment,  // a line an arc inserted, given as its segment
  lkFlatten,  // a program line with o-words, parameters or expressions, as it stands
};

// The segment's line as text, as the block reader would read it.
std::string SegmentLineText(const TSegmentMove& move);

// Produces inserted lines one at a time, in order.
class TLineSource {
 public:
  virtual ~TLineSource() = default;
  // Fills the next segment; false when there is none left.
  virtual bool Next(TSegmentMove& move) = 0;
};

// The lines of a text by the rule InputLines reads them with.
std::vector<std::string> SplitLines(std::string_view text);

class InputLines {
 public:
  InputLines() = default;
  // The text of a whole file: lines end at CR, LF or CR LF; a line end at
  // the very end adds no line. Every other byte, a NUL included, belongs to
  // its line: the block reader reports what is not G code.
  explicit InputLines(std::string text);
  // The same over a text the caller keeps, so that it can be read again.
  explicit InputLines(std::string_view text);

  // Lines of the file are normalised as they are read; inserted lines never.
  void NormaliseWhenRead() { normalise_ = true; }

  // Lines of the file plus every line inserted so far (read or not).
  std::size_t Count() const { return loadedCount_ + inserted_; }

  // The next line in reading order. `inserted` tells a line inserted by an
  // arc from a line of the program. False at the end.
  bool Next(std::string& line, bool& inserted);
  // The same, but an inserted line comes as its segment in `move`.
  bool Next(std::string& line, TSegmentMove& move, bool& inserted);
  bool Next(std::string& line, TSegmentMove& move, TLineKind& kind);

  // What normalising saw of the program line last read.
  const TLineTraits& LineTraits() const { return traits_; }

  // Inserts `count` lines right after the line last read, ahead of any
  // lines inserted earlier that are still unread.
  void InsertAfterCurrent(std::unique_ptr<TLineSource> source, std::size_t count);

  // A place to read again from: a line of the program, taken while no
  // inserted line is pending. Only over a text the caller keeps.
  struct TMark {
    std::size_t pos;
    std::size_t inserted;
    TMotionCarry carry;
  };
  // False when inserted lines may still be pending: no place to mark.
  bool AtProgramLine() const { return pending_.empty(); }
  TMark Mark() const { return {pos_, inserted_, carry_}; }
  // Back to the mark: the lines after it are read again, as they were.
  void Restore(const TMark& mark);

 private:
  bool NextLoaded(std::string& line, TLineKind& kind);

  // The program's text: its own copy, or a view of the caller's text (a
  // view of owned_ would not survive a move of this object).
  std::string_view Text() const { return owns_ ? std::string_view(owned_) : view_; }
  std::string owned_;
  std::string_view view_;
  bool owns_ = false;
  bool lfOnly_ = true;  // no CR in the text: lines end at LF alone
  std::size_t pos_ = 0;
  std::size_t loadedCount_ = 0;
  std::size_t inserted_ = 0;
  bool normalise_ = false;
  TMotionCarry carry_;
  TLineTraits traits_;
  std::vector<std::unique_ptr<TLineSource>> pending_;  // top is read first
};

}  // namespace torvel
