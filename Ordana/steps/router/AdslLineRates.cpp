/*
 * Reads a router's ADSL line rates from its reply into the wizard state. The firmware's reply
 * constants are read first, then the fixed labels, for firmware whose reply has no near-end
 * constant.
 */
#include "Ordana/steps/router/AdslLineRates.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/ReplyText.h"
#include "Ordana/steps/router/DiagSessions.h"

namespace diag {

bool ValueAfterLabel(const std::string& reply, const std::string& label, std::string& target) {
  // An empty label is a constant the firmware lacks, so it is refused before any search and its
  // target keeps its "0 " default.
  if (label.empty()) return false;
  const auto found = replytext::ValueAfter(reply, label, replytext::LineEnd::Optional);
  if (found) target = *found;
  return found.has_value();
}

void ReadLineRates(const std::string& reply, const ReplyConstantOf& constant, TSetup& state) {
  const std::pair<const char*, std::string*> rates[] = {
      {"Cnear_end_bit_rate", &state.NearRate},
      {"Cfar_end_bit_rate", &state.FarRate},
      {"Cnear_end_interleaved_channel_bit_rate", &state.NearInterleavedRate},
      {"Cnear_end_fast_channel_bit_rate", &state.NearFastRate},
      {"Cfar_end_interleaved_channel_bit_rate", &state.FarInterleavedRate},
      {"Cfar_end_fast_channel_bit_rate", &state.FarFastRate}};
  // Every rate is reset first, so a rate the reply lacks reads "0 " and leaves no value from an
  // earlier reply.
  for (const auto& [key, target] : rates) *target = "0 ";
  for (const auto& [key, target] : rates) ValueAfterLabel(reply, constant(key), *target);
  // A reply that holds the near-end constant used the firmware's own labels. Otherwise the four
  // fixed labels overwrite what the constants gave, and the fast-channel rates stay as the
  // constants left them.
  if (Contains(reply, constant("Cnear_end_bit_rate"))) return;
  ValueAfterLabel(reply, "DownstreamRate:", state.NearRate);
  ValueAfterLabel(reply, "UpstreamRate:", state.FarRate);
  ValueAfterLabel(reply, "Downstream Attainable Rate:", state.NearInterleavedRate);
  ValueAfterLabel(reply, "Upstream Attainable Rate:", state.FarInterleavedRate);
}

}  // namespace diag
