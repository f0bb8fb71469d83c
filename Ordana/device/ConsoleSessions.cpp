/*
 * Defines the two session pointers declared in ConsoleSessions.h, null until the program sets
 * them.
 */
#include "ConsoleSessions.h"

TTelnet2* Telnet2 = nullptr;
TTelnet3R* Telnet3 = nullptr;
