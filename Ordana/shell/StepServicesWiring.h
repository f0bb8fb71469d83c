#pragma once
// Connects the step services to the running wizard.

struct StepServices;
class TSetup;
// Points the step services at the wizard state, the log, the wizard's waits, the file and folder
// dialogs, the PC's lease renewal and Internet check, the process's registry, the program
// starter and the URL opener.
void ConnectStepServices(StepServices& services, TSetup& setup);
