#pragma once
// Settings files the programs read at start and write back at their end (the measurement
// number, the window positions, the autostart options): read as TagDateiLesen reads a
// tagged file, and a file cut inside a record is named in a message (what was read stays,
// the rest keeps its start values), so that what is written back at the end is not taken
// silently from a damaged file. Readers that report damage of their own use TagDateiLesen.
#include <QIODevice>
#include <QString>

#include <functional>

bool EinstellungsdateiLesen(const QString &pfad, const std::function<void(QIODevice &)> &leser);
