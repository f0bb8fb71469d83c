#pragma once
// Registers the step classes of the shell with the step factory.

class StepFactory;

void RegisterShellSteps(StepFactory& factory);

struct StepServices;
// Points the step services at the wizard state (Setup) and the log.
void ConnectStepServices(StepServices& services);
