// kurvenbench: the program time of a curve recording per point against the line time of
// the commands the same recording sends.
//   kurvenbench [runs]      (default 5, at least 5)
// The fixture is the sample ECC83 with its first triode copied into system 3, so three
// systems each record 3 G1 and 3 output curves of 41 points. Every timing setting is 0.
// The recording runs once against the simulated tester (unpaced) to count its command
// frames, then in test mode for the time, in two ways:
//   fast clock   the program clock 1000 times fast and the live timer at every pass of
//                the event loop, so the fixed pauses of the switching cost nothing and only
//                the program's own work is timed;
//   real clock   the program clock at real speed and the live timer at its 10 ms, as the
//                program runs it.
// Line time per point = frames x 6 bytes (command and echo) x 10 bits / 19200 / points.
// The second figure is the curve tracer's largest family: 20 curves of 41 points (anode
// current only, Ua in steps, Ug1 swept) of system 1, the tracer's delay 0, timed the same
// way through its "Start". The runs of the four measures take turns; each prints the
// median per point with the smallest and largest run, and its ratio to the line time.
#include "common/meldungstexte.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "platform/seriellport.h"
#include "platform/uhr.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/curves/kurvensatz.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/curves/roehrenlogik.h"
#include "tester/core/verbindung.h"
#include "tester/special/TfrmWarten.h"
#include "tools/messreihe.h"
#include "tools/tester-sim/testersim.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>

namespace {

// The sample ECC83 with system 3 a copy of system 1.
void fixtureLaden(TfrmHaupt *h)
{
    roehre().nameZuLaden = QStringLiteral("ECC83");
    h->RoehrendatenLadenExecute();
    for (int z = 1; z < h->grdRoehrenDaten->rowCount(); ++z)
        h->grdRoehrenDaten->setCell(3, z, h->grdRoehrenDaten->cell(1, z));
    roehre().aktuellesSystem = 1;
}

void einstellen()
{
    GeraeteEinstellungen &g = geraet();
    g.delayRelais = g.delayRelaisPic = g.delayMidi = g.delayKurz = g.delayMittel = g.delayLang = 0;
    g.delayKennlinie = g.delayKennlinieStabi = 0;
    g.regHUloU = g.regHUloO = g.regHUhiU = g.regHUhiO = 0.2;
    g.regAUloU = g.regAUloO = 1.0;
    g.regAUhiU = g.regAUhiO = g.regG2U_U = g.regG2U_O = 3.0;
}

// Points the run stored (anode current not -99) over all kinds, systems and curves.
int gespeichertePunkte()
{
    Kurvensatz &k = kurvensatz();
    int n = 0;
    for (int art = 0; art < 3; ++art)
        for (int s = 1; s <= 3; ++s)
            for (int c = 1; c <= 3; ++c)
                for (int p = 0; p < 41; ++p)
                    n += k.iaWert(art, s, c, p) != Kurven::kLeer;
    return n;
}

// The tracer's family: Ug1 swept from -4 V, Ua in 20 steps from 50 V by 10 V, delay 0.
void tracerEinstellen(TfrmKennlinienAuswerten *a)
{
    a->CurveTraceParameterZuruecksetzenExecute();
    a->rbnUg1Var->setChecked(true);
    a->rbnUaSteps->setChecked(true);
    TfrmKennlinienAuswerten::gruppenIndexSetzen(a->RadioGroup1, 0);
    a->edtAnzahlKurven->setText(QStringLiteral("20"));
    a->actMaxKurvenExecute();
    // A triode: no G2 and G3 values in its data; the tracer wants every cell filled.
    a->grdUg2->setCell(0, 1, QStringLiteral("0"));
    a->grdUg3->setCell(0, 1, QStringLiteral("0"));
    a->grdUg1->setCell(0, 1, QStringLiteral("-4"));
    a->edtUg1Bis->setText(QStringLiteral("0"));
    a->grdUa->setCell(0, 1, QStringLiteral("50"));
    a->edtUaSch->setText(QStringLiteral("10"));
    a->btnUaClick();
    a->edtVerzoegerung->setText(QStringLiteral("0"));
}

// Points in the evaluation chart's series 1..20.
int tracerPunkte(TfrmKennlinienAuswerten *a)
{
    int n = 0;
    for (int k = 1; k <= 20; ++k)
        n += static_cast<int>(a->modell.serie(k)->punkte.size());
    return n;
}

// One recording through the button (or the tracer's "Start"); the warm-up window is
// started as soon as it shows.
double aufnehmen(TfrmHaupt *h, TfrmKennlinienAuswerten *tracer = nullptr)
{
    auto *warten = qobject_cast<TfrmWarten *>(FensterVon(QStringLiteral("TfrmWarten")));
    QTimer start;
    start.setInterval(0);
    QObject::connect(&start, &QTimer::timeout, [warten] {
        if (warten && warten->isVisible())
            warten->btnOKClick();
    });
    start.start();
    h->chkG1->setChecked(true);
    h->chkAG2->setChecked(true);
    if (tracer)
        tracerEinstellen(tracer);
    QElapsedTimer t;
    t.start();
    if (tracer)
        tracer->btnStart->click();
    else
        h->findChild<QPushButton *>(QStringLiteral("btnKennlinien"))->click();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A message box would wait for ever without an operator: each is answered at once and
    // printed.
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert(prompter);
    const int laeufe = Messreihe::laeufe(argc > 1 ? std::atoi(argv[1]) : 5);
    QTemporaryDir ordner;
    const QDir quelle(QStringLiteral(KURVENBENCH_DATEN));
    for (const QString &datei : quelle.entryList(QDir::Files))
        QFile::copy(quelle.filePath(datei), QDir(ordner.path()).filePath(datei));
    StandardTexteSetzen();
    haupt().programmordner = ordner.path();
    haupt().einmalFlag = 1;
    QDir::setCurrent(ordner.path());
    bibliothek().programmordner = ordner.path();
    VerzeichnisseStartwerte(ordner.path());
    VerzeichnissePfadeLaden();
    FensterAlleErzeugen(nullptr);
    TfrmHaupt *h = frmHaupt();
    h->roehrenLogik().AuswahllistenFuellen();
    h->roehrenLogik().ZeilentitelSchreiben();
    h->roehrenLogik().SystemartTabellenFuellen();
    h->grdEmissionBezeichnenExecute();
    EmpfangFreigeben();
    // Shown, so the charts paint what the recording draws.
    h->resize(1280, 1024);
    h->show();
    fixtureLaden(h);
    einstellen();
    Uhr::setzeFaktor(1000.0);
    h->TimerEinschalten();
    h->Timer1->setInterval(0);

    // The frames of the recording against the simulated tester.
    TesterSimulation::Optionen opt;
    opt.streamMinMs = 1;
    opt.streamMaxMs = 2;
    opt.anodeZeitkonstanteMs = 0.0;
    opt.roehre = TesterSimulation::RoehreNachProfil("ECC83");
    TesterSimulation::Simulator sim(opt);
    if (!sim.starten()) {
        std::fprintf(stderr, "kurvenbench: no pseudo-terminal\n");
        return 1;
    }
    qputenv("VALDRIX_PORTS", QByteArray("COM201=") + sim.geraetepfad().c_str());
    SeriellerPort &port = verbindungsPort();
    port.setzePortNummer(201);
    if (!port.oeffnen()) {
        std::fprintf(stderr, "kurvenbench: port does not open\n");
        return 1;
    }
    sim.protokollLeeren();
    aufnehmen(h);
    const std::size_t frames = sim.protokoll().size();
    const int punkteSim = gespeichertePunkte();
    TfrmKennlinienAuswerten *a = Auswertefenster();
    sim.protokollLeeren();
    aufnehmen(h, a);
    const std::size_t tracerFrames = sim.protokoll().size();
    const int tracerPunkteSim = tracerPunkte(a);
    verbindungZuruecksetzen();
    sim.stoppen();
    EmpfangFreigeben();

    // The same recordings in test mode, timed, the four measures in turn.
    TestmodusSetzen(true);
    const double linieProPunkt = frames * 6.0 * 10.0 / 19200.0 * 1000.0 / std::max(1, punkteSim);
    const double tracerLinie = tracerFrames * 6.0 * 10.0 / 19200.0 * 1000.0 / std::max(1, tracerPunkteSim);
    struct Messung {
        const char *name;
        bool tracer;
        bool echteUhr;
        Messreihe::Reihe proPunkt, gesamt;
        int punkte = 0;
    } messungen[] = {{"recording, fast clock", false, false, {}, {}},
                     {"tracer 20 x 41, fast clock", true, false, {}, {}},
                     {"recording, real clock", false, true, {}, {}},
                     {"tracer 20 x 41, real clock", true, true, {}, {}}};
    for (int i = 0; i < laeufe; ++i)
        for (Messung &m : messungen) {
            Uhr::setzeFaktor(m.echteUhr ? 1.0 : 1000.0);
            h->TimerEinschalten();
            if (!m.echteUhr)
                h->Timer1->setInterval(0);
            h->memMeldungen->clear();
            const double ms = m.tracer ? aufnehmen(h, a) : aufnehmen(h);
            m.punkte = m.tracer ? tracerPunkte(a) : gespeichertePunkte();
            m.gesamt.add(ms);
            m.proPunkt.add(ms / std::max(1, m.punkte));
        }
    std::printf("points: %d against the simulator (%zu command frames); tracer %d (%zu frames)\n", punkteSim, frames,
                tracerPunkteSim, tracerFrames);
    std::printf("line time per point: %.3f ms, tracer %.3f ms (19200 baud, command and echo)\n", linieProPunkt,
                tracerLinie);
    for (const Messung &m : messungen) {
        const double linie = m.tracer ? tracerLinie : linieProPunkt;
        std::printf("%-28s %d points, per point %s (run %s), ratio program/line %.3f (target <= 1)\n", m.name,
                    m.punkte, m.proPunkt.text(3, "ms").constData(), m.gesamt.text(0, "ms").constData(),
                    m.proPunkt.median() / linie);
    }
    std::printf("%d runs each, load %.1f\n", laeufe, Messreihe::last());
    for (const QString &m : prompter.meldungen())
        std::printf("message box: %s\n", qPrintable(m));
    FensterAlleFreigeben();
    return 0;
}
