#pragma once
// The frame every form a step opens on the wizard's page shares.

class QWidget;

// Names form, takes its window frame away, sizes it and fills it with the page's colour.
void ShapeStepForm(QWidget& form, const char* name, int width, int height);
