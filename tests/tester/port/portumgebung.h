/*
 * Points the program's global settings and port state at a temporary folder before a test and
 * resets the link, port and device state again afterwards. Tests write ports.map and marker files
 * into that folder, let the code under test open a port, then read the link's messages or a main
 * window's log. Derived fixtures run this SetUp before their own steps, since those build on the
 * reset state.
 */
#pragma once
// Shared set-up of the port tests: a local settings folder of its own, no port mappings
// from the environment, the link and the port state reset, the German default texts.
#include "common/meldungstexte.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "platform/seriellport.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/portsuche.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tests/support/testhilfen.h"
#include "tools/tester-sim/testersim.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

class PortUmgebung : public ::testing::Test {
protected:
    TestHilfen::TempOrdner ordner;
    QByteArray altePorts;

    void SetUp() override
    {
        // A null array means the variable was unset, an empty one that it was set but empty;
        // TearDown relies on this to restore either case.
        altePorts = qgetenv("VALDRIX_PORTS");
        qunsetenv("VALDRIX_PORTS");
        bibliothekZuruecksetzen();
        // File names are appended directly to this path, so it must end in a slash.
        bibliothek().einstellungenOrdner = ordner.pfad() + QLatin1Char('/');
        verbindungZuruecksetzen();
        schnittstelleZuruecksetzen();
        geraetZuruecksetzen();
        StandardTexteSetzen();
        verbindungsPort().setzeProgrammordner(ordner.pfad());
        verbindungIntern().empfangsSperreStart = false;
        skript().protokoll.clear();
        skript().antworten.clear();
    }
    void TearDown() override
    {
        verbindungZuruecksetzen();
        schnittstelleZuruecksetzen();
        geraetZuruecksetzen();
        altePorts.isNull() ? qunsetenv("VALDRIX_PORTS") : qputenv("VALDRIX_PORTS", altePorts);
    }

    // The cast is unchecked: the current prompter must already be a SkriptPrompter.
    static Prompt::SkriptPrompter &skript() { return static_cast<Prompt::SkriptPrompter &>(Prompt::aktuell()); }

    // ports.map of the program folder, one "COMn=path" entry a line.
    void portsMap(const QList<QPair<int, QString>> &eintraege)
    {
        QByteArray text;
        // For example {3, "/dev/ttyUSB0"} becomes "COM3=/dev/ttyUSB0".
        for (const auto &[n, pfad] : eintraege)
            text += "COM" + QByteArray::number(n) + "=" + pfad.toLocal8Bit() + "\n";
        ordner.schreiben(QStringLiteral("ports.map"), text);
    }
    void marker(const QString &name) { ordner.schreiben(name, QByteArray()); }
    bool existiert(const QString &name) const { return QFile::exists(ordner.datei(name)); }
    QStringList dateien() const
    {
        QStringList d = QDir(ordner.pfad()).entryList(QDir::Files);
        // Case-sensitive order puts "takeCOM10.dat" before "takeCOM3.dat", as '1' sorts before
        // '3'.
        d.sort(Qt::CaseSensitive);
        return d;
    }
    // Returns a reference to the link's live list; copy it to compare before and after a step.
    const QStringList &log() const { return verbindung().meldungen; }
};

// The non-empty lines of a main window's message log.
inline QStringList logZeilen(const TfrmHaupt &h)
{
    QStringList z;
    // Even an empty document holds one empty block, which the text check drops.
    for (QTextBlock b = h.memMeldungen->document()->begin(); b.isValid(); b = b.next())
        if (!b.text().isEmpty())
            z.append(b.text());
    return z;
}

inline QString simPfad(const TesterSimulation::Simulator &sim)
{
    return QString::fromStdString(sim.geraetepfad());
}
