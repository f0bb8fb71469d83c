#pragma once
// The start of the wizard program: one instance per user, the program's
// windows, the main window's first step, and the message loop.

int ProgramMain(int argc, char** argv);
