#pragma once
// A look at the link's send path: called with each command as it is first written to the
// tester (its resends not again). Tests note there what the program sent, and when by the
// program clock; an empty function removes it.
#include <functional>

void SendeHakenSetzen(std::function<void(int befehl, int wert)> haken);
