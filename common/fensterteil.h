#pragma once
// A part of a window built at its first use: a tab page that is not shown at start.
//
// The part waits under the same rule as a window's build step (common/fensteraufbau.h):
// only while the start-up creates its windows, otherwise it is built at once. It is built
// when its window asks for it through FensterBereit(teil) (the page's first show, the
// first call that needs its controls). FensterAufgebaut and NachAufbau take the part as
// they take a window, and a language file's record that finds no control in a built
// window waits for the window's waiting part.
#include <functional>

class QWidget;

void TeilAufbauen(QWidget *teil, std::function<void()> aufbau);

// Scales the controls inside a part of a scaled window as FensterSkalieren scales a
// window's controls (common/fensterkonvention.h); the part itself keeps its place and font.
void TeilSkalieren(QWidget *teil, int zaehler, int nenner);
