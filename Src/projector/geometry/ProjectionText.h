// The calibration that the panel application hands over as text: fields
// separated by "|", of which the first three are not ours, the fourth is the
// pair count, and each pair is four decimal numbers (raw board x and y, screen
// h and v). The text comes from another program and is checked whole before
// anything of it is used.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ToolboxTypes.h"

namespace ProjectionText {

struct SPair {
    SInt32 boardX = 0;
    SInt32 boardY = 0;
    SInt32 screenH = 0;
    SInt32 screenV = 0;
};

// The pairs, or false with outError naming what was wrong: a count that is not
// a number, negative or above maxPairs, fewer fields than the count announces,
// or a field that is not a decimal number. Fields after the last pair are not read.
bool Parse(std::string_view text, int maxPairs, std::vector<SPair>& outPairs, std::string& outError);

}  // namespace ProjectionText
