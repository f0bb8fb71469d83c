#pragma once
// The question a powerline page puts to the user through the wizard's message box.

class QString;
struct StepServices;

namespace powerline {

// Asks the user through the wizard's message box (the box captioned by the device); true for the
// button captioned ok. Where no message box is wired the answer is the cancel.
bool AskUser(StepServices& services, const QString& message, const QString& ok,
             const QString& cancel, int width, int height);

}  // namespace powerline
