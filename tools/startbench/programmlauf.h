#pragma once
// What the start-up and idle benchmarks share: a program folder for the tester program
// laid out from the build's program folder (sample data, a workstation that has been set
// up, no port to search), and a program started with the ready switch of
// platform/bereitmeldung.h whose report lines are read from its standard output.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Programmlauf {

// Copies the tester program and the files and folders beside it (the other programs
// left out) into ziel, writes the user options (so no first-start dialog opens) and a
// disable marker for every port the machine lists. false with a reason on stderr.
bool ordnerAnlegen(const QString &valdrix, const QString &ziel);

// One run of a program with VALDRIX_BEREIT set to sekunden.
class Lauf {
public:
    Lauf(QString programm, QStringList argumente, QString ordner, int sekunden);
    ~Lauf();
    bool starten();
    // Reads lines until one starts with wort; false after zeitlimitMs or when the program
    // ended first.
    bool warten(const char *wort, int zeitlimitMs);
    // Real time from the start to the "bereit" line; CPU time at "bereit" and at "ende";
    // the peak resident memory at "bereit".
    double wandBereitMs = 0;
    double cpuBereitMs = 0;
    double cpuEndeMs = 0;
    double spitzeBereitMb = 0;
    QString fehler;

private:
    QString m_programm;
    QStringList m_argumente;
    QString m_ordner;
    int m_sekunden;
    QProcess m_prozess;
    QElapsedTimer m_uhr;
    QByteArray m_puffer;
};

// The platform the children show their windows on, for the report.
QString anzeige();

} // namespace Programmlauf
