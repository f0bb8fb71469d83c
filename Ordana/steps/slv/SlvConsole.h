#pragma once
// The console of the SALVANTO 4G's operating mode: the Internet set-up needs its Ethernet router
// mode. The mode is read from "sys status" and switched with "sys mode gateway". Only that model
// has modes.

namespace slv {

// How long each line of the mode's reading and of its switch waits for the router's answer.
inline constexpr int kLineMs = 30000;

}  // namespace slv
