#pragma once
// The identification wizard's files: the run file ".idt" (the whole state of a run, 24
// values) and "Zudadidavoriz.dat" (three test parameters in the common settings folder).
// Both are tagged value files; the reader is bounded (GridLaden) and joins the fuzz targets.
#include <QString>

#include <functional>

class QIODevice;
class StringGrid;

namespace Identifizierung {

// The controls a run file holds, in the order of the file (texts; grids by reference).
struct Lauf {
    QString beschriftung, sockel;
    StringGrid *durchgang = nullptr, *heizfaden = nullptr;
    QString toleranzwiderstand, kaltwiderstand3, kaltwiderstand4, toleranzKaltwiderstand,
        faktorWarmwiderstand, toleranzWarmwiderstand, heizungVo, heizungVT, heizungA, heizungAT;
    StringGrid *pins1 = nullptr;
    QString heizart, anzahlKathoden, ruhestrom;
    StringGrid *pins2 = nullptr, *pinVerdichtet = nullptr, *auswahl = nullptr, *undo = nullptr;
    QString anzahlSysteme, anzahl;
};
void LaufSchreiben(QIODevice &datei, const Lauf &l);
// Reads a run file into l; abschnitt gets each section name once it has been read.
void LaufLesen(QIODevice &datei, Lauf &l, const std::function<void(const QString &)> &abschnitt = {});
bool LaufSpeichern(const QString &pfad, const Lauf &l);
bool LaufLaden(const QString &pfad, Lauf &l, const std::function<void(const QString &)> &abschnitt = {});

// "Zudadidavoriz.dat" in the common settings folder: three texts.
QString OptionenDatei();
// False when there is no file (the texts stay as they are).
bool OptionenLaden(QString &heizspannung, QString &faktor, QString &ruhestrom);
bool OptionenSpeichern(const QString &heizspannung, const QString &faktor, const QString &ruhestrom);

} // namespace Identifizierung
