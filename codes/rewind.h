// The rewind after a program's last retract: the rotary, turned many times
// by a long job, is told it stands within one turn of 0, so that neither the
// moves after it nor the next job turn it back all the way.
#pragma once

#include <optional>
#include <string>

#include "conversion/state.h"

namespace torvel {

// The lines that set the rotary's place back by whole turns, each ended,
// and the shift that every rotary place written after them takes; empty
// when the rotary stands within one turn or where no move has placed it.
// A controller with G10 L20 sets its work offset by it; one without, by
// G92.
std::string RewindLines(ConversionState& s);

// The rotary's place as the controller reads it (the direction and a
// rewind's turns applied, rounded as written), where moves have given it.
std::optional<double> RotaryPlaceAsRead(const ConversionState& s);

// A rewind was asked for and none made, and the rotary is left more than a
// turn from 0: the report warns.
bool LeftUnrewound(const ConversionState& s);

}  // namespace torvel
