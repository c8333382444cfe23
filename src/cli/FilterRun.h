// A text command of the command line from its input bytes to its output bytes:
// a first pass checks the whole input before anything is written (and gives
// the filter the survey it may need, such as Keep Short Lines' wrap width), a
// second pass decodes it, runs it through the engine's TextFilter and writes
// the result, all through small buffers.
#pragma once

#include "cli/HeldInput.h"
#include "engine/TextFilter.h"

#include <cstddef>
#include <iosfwd>

class ByteSink;
class ByteSource;

// What the first pass learns of the whole input.
struct InputFacts {
    std::size_t bytes = 0;
    // Translating line breaks: whether the input's first line break is CR LF
    // (the output then uses CR LF, else LF).
    bool firstBreakCrLf = false;
};

// Runs spec on the input; raw: no line-break translation. Messages go to err,
// one line each. Returns the exit status: 0 done, 1 invalid input, input that
// could not be held for the second pass, or a failed read or write (nothing is
// written for invalid input). hold: where input that cannot be read twice is
// kept.
int runFilter(const FilterSpec &spec, bool raw, ByteSource &in, ByteSink &out, std::ostream &err,
              std::size_t pieceUnits = TextFilter::kDefaultPieceUnits,
              const HoldSettings &hold = {});
