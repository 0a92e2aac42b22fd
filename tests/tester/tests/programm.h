#pragma once
// The tester program in a temporary program folder laid out from the shipped sample
// data: every window created in start-up order, the tube-type tables read and a tube
// loaded, in test mode or against the simulated tester.
#include "common/meldungstexte.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/roehrendaten.h"
#include "tester/main/roehrenlogik.h"
#include "tester/main/verbindung.h"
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
        verbindung().empfangsSperreStart = false;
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
        verbindung().testmodus = true;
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
        auto *t = new QTimer(h);
        t->setInterval(1);
        QObject::connect(t, &QTimer::timeout, h, [t, aktion] {
            if (auto *w = qobject_cast<TfrmWarten *>(QApplication::activeModalWidget())) {
                t->stop();
                t->deleteLater();
                aktion(w);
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
