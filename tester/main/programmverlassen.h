#pragma once
// The program's end is an end. Once the shut-down has switched the tester off and saved,
// whatever still runs inside a wait leaves: a message box or another modal window still
// open closes with its safe answer (as its close box does), every question asked after it
// gets its default answer without a window, and every event loop ends. A procedure that
// is still running leaves at its next wait (see tester/core/laufabbruch.h); should one
// still hold the process after kNachlaufMs of real time, the process ends there, so the
// program never lives on without its windows.
constexpr int kNachlaufMs = 1500;

// The end of the message loop (the main window's `beenden` of the program itself).
void ProgrammVerlassen();
