#pragma once
// The PC's adapters for the pages, read through the wizard's client of Pelix.Iface.

#include "Ordana/engine/PcAdapters.h"

#include <vector>

// Every interface the listing reports, with its addresses and DNS servers. A text the server
// cannot give reads as empty; a failed end test ends that walk. Throws std::runtime_error when the
// listing object cannot be created.
std::vector<PcAdapter> ReadPcAdapters();
