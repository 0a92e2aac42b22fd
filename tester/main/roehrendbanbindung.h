#pragma once
// The tester program's side of subsystem 7's program interface
// (tester/database/programmanbindung.h): the quick search's texts in the main unit's tube
// data and the names of the tube loaded last. Filled when the main
// window is created.
void RoehrenDbAnbindungFuellen();
