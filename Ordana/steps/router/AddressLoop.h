#pragma once
// The address loop of an ADSL tariff (TSAIsNeedIP, the address page, TSASaveIP): which channels it
// asks the address page for, and which channel the page shows for the loop's index.

#include <cstdint>
#include <memory>
#include <vector>

class TPVC;

namespace addressloop {

// Whether the loop asks the address page for the channel: a routed one with a fixed WAN address
// or a fixed DNS.
bool Asks(const TPVC& channel);

// The channel the address page shows for the loop's index: the index's own while the loop asks
// for it; once the index went past the channels the loop asked for (a page reached again by BACK
// after the set-up that followed the loop was stopped), the last one it asked for, so that the
// page shows its values and NEXT goes on from there. -1 for none.
int32_t ShownChannel(int32_t index, const std::vector<std::unique_ptr<TPVC>>& channels);

}  // namespace addressloop
