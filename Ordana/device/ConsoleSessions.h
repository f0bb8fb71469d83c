#pragma once
// The two console sessions to the current device that the main window makes at start and keeps
// until the program ends: the event-driven one and the blocking one (none until then).

class TTelnet2;
class TTelnet3R;

extern TTelnet2* Telnet2;
extern TTelnet3R* Telnet3;
