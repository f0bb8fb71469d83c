#pragma once
// The ADSL line rates in a router's reply to its line data query (DIAG/ADSL_SPEED). Each rate is
// the text after the firmware's reply constant for it, up to the line's end, blanks trimmed.
// Firmware whose reply lacks the near-end rate constant writes the rates after fixed labels
// ("DownstreamRate:" and the like), read then over the first. A rate the reply lacks reads "0 ".

#include <functional>
#include <string>

class TSetup;

namespace diag {

// The text after the first `label` in `reply` up to the end of its line, blanks trimmed, into
// target; false (target untouched) when the label is absent or empty.
bool ValueAfterLabel(const std::string& reply, const std::string& label, std::string& target);

// The firmware's reply constant by its key (ReplyConstant); empty when the firmware lacks it.
using ReplyConstantOf = std::function<std::string(const std::string& key)>;

// The six rates of the reply into the state: NearRate, FarRate and the near and far ends'
// interleaved and fast channel rates.
void ReadLineRates(const std::string& reply, const ReplyConstantOf& constant, TSetup& state);

}  // namespace diag
