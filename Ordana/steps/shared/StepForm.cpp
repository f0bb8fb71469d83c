/*
 * Gives a step's form the wizard's common page frame: its object name, no window decoration, a
 * fixed size and the page colour.
 */
#include "Ordana/steps/shared/StepForm.h"

#include <QWidget>

#include "Ordana/shell/WizardLook.h"

void ShapeStepForm(QWidget& form, const char* name, int width, int height) {
  form.setObjectName(name);
  form.setWindowFlags(Qt::FramelessWindowHint);
  form.resize(width, height);
  SetBackground(&form, kPageColour);
}
