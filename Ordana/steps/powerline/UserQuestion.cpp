/*
 * Puts a question to the user through the wizard's message box; with no box wired the answer is
 * false.
 */
#include "Ordana/steps/powerline/UserQuestion.h"

#include <QString>

#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/StepServices.h"

bool powerline::AskUser(StepServices& services, const QString& message, const QString& ok,
                        const QString& cancel, int width, int height) {
  return services.messages && services.messages->Ask(QString(), message, ok, cancel, width, height);
}
