#pragma once
// The diagnostic steps' former base, now the event-driven console action of every family.

#include "Ordana/steps/base/EventConsoleAction.h"

using TDiagLabelledStep = EventConsoleAction;
