#pragma once
// Connects the step services to the running wizard.

struct StepServices;
// Points the step services at the wizard state (Setup) and the log.
void ConnectStepServices(StepServices& services);
