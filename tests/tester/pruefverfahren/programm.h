#pragma once
// The tester program in a temporary program folder laid out from the shipped sample
// data: every window created in start-up order, the tube-type tables read and a tube
// loaded, in test mode or against the simulated tester.
#include "common/meldungstexte.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/core/verbindung.h"
#include "tester/core/verbindung_intern.h"
#include "tester/special/TfrmWarten.h"
#include "tests/support/testhilfen.h"
#include "tests/tester/simulator.h"
#include "tests/tester/zustand.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ProgrammMitRoehre : public ::testing::Test {
protected:
    TestHilfen::TempOrdner ordner;
    Prompt::SkriptPrompter prompter;
    std::unique_ptr<Prompt::Installiert> installiert;
    std::unique_ptr<TestHilfen::SchnelleUhr> uhr;
    QString vorher = QDir::currentPath();
    TfrmHaupt *h = nullptr;

    void SetUp() override
    {
        installiert = std::make_unique<Prompt::Installiert>(prompter);
        TesterZustandZuruecksetzen();
        texteZuruecksetzen();
        formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
        StandardTexteSetzen();
        const QDir quelle(TestHilfen::quellordner() + QStringLiteral("/data/programm"));
        for (const QString &datei : quelle.entryList(QDir::Files))
            QFile::copy(quelle.filePath(datei), ordner.datei(datei));
        QDir(ordner.pfad()).mkdir(QStringLiteral("Messdaten"));
        haupt().programmordner = ordner.pfad();
        haupt().einmalFlag = 1; // the start-up itself is not under test here
        QDir::setCurrent(ordner.pfad());
        bibliothek().programmordner = ordner.pfad();
        VerzeichnisseStartwerte(ordner.pfad());
        VerzeichnissePfadeLaden();
        FensterAlleErzeugen(nullptr);
        h = frmHaupt();
        h->roehrenLogik().AuswahllistenFuellen();
        h->roehrenLogik().ZeilentitelSchreiben();
        h->roehrenLogik().SystemartTabellenFuellen();
        h->grdEmissionBezeichnenExecute();
        verbindungIntern().empfangsSperreStart = false;
    }
    void TearDown() override
    {
        if (h)
            h->TimerAusschalten();
        FensterAlleFreigeben();
        verbindungZuruecksetzen();
        QDir::setCurrent(vorher);
        TesterZustandZuruecksetzen();
        uhr.reset();
    }

    void laden(const QString &name)
    {
        roehre().nameZuLaden = name;
        h->RoehrendatenLadenExecute();
        roehre().aktuellesSystem = 1;
    }
    // Test mode; the live-value timer simulates at every pass of the event loop, so the
    // values are current after every wait of the fast clock.
    void testmodus(double faktor = 1000.0)
    {
        verbindungIntern().testmodus = true;
        uhr = std::make_unique<TestHilfen::SchnelleUhr>(faktor);
        h->TimerEinschalten();
        h->Timer1->setInterval(0);
    }
    TfrmWarten *warten() const { return qobject_cast<TfrmWarten *>(FensterVon(QStringLiteral("TfrmWarten"))); }
    QString log() const { return h->memMeldungen->toPlainText(); }
    // The colour of the first log line holding text.
    QColor logFarbe(const QString &text) const
    {
        for (QTextBlock b = h->memMeldungen->document()->begin(); b.isValid(); b = b.next())
            if (b.text().contains(text)) {
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().text().contains(text))
                        return it.fragment().charFormat().foreground().color();
            }
        return QColor();
    }
    // Runs aktion once the warm-up window is open (it is modal: the click returns after the run).
    void imAufwaermFenster(const std::function<void(TfrmWarten *)> &aktion)
    {
        imModalenDialog<TfrmWarten>(aktion);
    }
    // Runs aktion on a modal dialog of class T once it is shown.
    template <typename T>
    void imModalenDialog(const std::function<void(T *)> &aktion)
    {
        auto *t = new QTimer(h);
        t->setInterval(1);
        QObject::connect(t, &QTimer::timeout, h, [t, aktion] {
            if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
                t->stop();
                t->deleteLater();
                aktion(d);
            }
        });
        t->start();
    }
    void statischeMessungKlicken()
    {
        auto *knopf = h->findChild<QPushButton *>(QStringLiteral("btnStatischeMessung"));
        ASSERT_NE(knopf, nullptr);
        knopf->click();
    }
    QString zelle(int spalte, int zeile) const { return h->grdEmission->cell(spalte, zeile); }
};

// The index of the first command (befehl, wert) from ab on in a command log; its size when
// there is none.
inline std::size_t befehlFinden(const std::vector<TesterSimulation::Befehl> &log, int befehl, int wert, std::size_t ab = 0)
{
    for (std::size_t i = ab; i < log.size(); ++i)
        if (log[i].befehl == befehl && log[i].wert == wert)
            return i;
    return log.size();
}

// The program against the simulated tester: values are streamed every 1-2 ms (fresh after
// every wait of the clock), the program clock runs 20 times fast and the regulation has
// the thresholds a settings file gives it, so the supplies stay within a converter step.
class ProgrammAmSimulator : public ProgrammMitRoehre {
protected:
    static TesterSimulation::Optionen schnellerStrom()
    {
        TesterSimulation::Optionen o;
        o.streamMinMs = 1;
        o.streamMaxMs = 2;
        return o;
    }
    TesterSimulation::Simulator sim{schnellerStrom()};

    void SetUp() override
    {
        ProgrammMitRoehre::SetUp();
        ASSERT_TRUE(sim.starten());
        ASSERT_TRUE(SimulatorVerbinden(sim, ordner));
        GeraeteEinstellungen &g = geraet();
        g.regHUloU = g.regHUloO = g.regHUhiU = g.regHUhiO = 0.2;
        g.regAUloU = g.regAUloO = 1.0;
        g.regAUhiU = g.regAUhiO = g.regG2U_U = g.regG2U_O = 3.0;
        uhr = std::make_unique<TestHilfen::SchnelleUhr>(20.0);
        h->TimerEinschalten();
    }
    void TearDown() override
    {
        ProgrammMitRoehre::TearDown();
        sim.stoppen();
    }
    // The tube into the simulator's socket and loaded by the program.
    void einsetzen(const QString &name)
    {
        sim.profilSetzen(name.toStdString());
        laden(name);
    }
};
