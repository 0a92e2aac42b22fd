#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zahleingabe.h"
#include "platform/gridwidget.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/zeigerinstrument.h"
#include "tester/device/bereichseinstellungen.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/device/spannungensenden.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/meldungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

using K = Kalibrierdaten;

// One row of a calibration grid: its caption and its value.
struct KalibrierZeile {
    const char *beschriftung;
    double K::*wert;
};

const QList<KalibrierZeile> kUnten = {
    {"Uh    [V]", &K::offsetUh},      {"Ua    [V]", &K::offsetUa},       {"Ug1  [V]", &K::offsetUg1},
    {"Ug2  [V]", &K::offsetUg2},      {"Ug3  [V]", &K::offsetUg3},       {"Ih     [mA]", &K::offsetIhLo},
    {"Ia  lo [mA]", &K::offsetIaLo},  {"Ig2 lo [mA]", &K::offsetIg2Lo},  {"Ia hi [mA]", &K::offsetIaHi},
    {"Ig2 hi[mA]", &K::offsetIg2Hi},  {"UaG3card[V]", &K::offsetG3Positiv},
};
const QList<KalibrierZeile> kOben = {
    {"Ia lo [mA]", &K::ruhestromIaLo},
    {"Ia hi [mA]", &K::ruhestromIaHi},
    {"Ig2   [mA]", &K::ruhestromIg2},
};
const QList<KalibrierZeile> kCut = {
    {"Uh lo   [V]", &K::schnittUhKanal1},  {"Uh hi   [V]", &K::schnittUhKanal15}, {"Ua lo   [V]", &K::schnittUaLo},
    {"Ua hi   [V]", &K::schnittUaHi},      {"Ug1 lo [V]", &K::schnittUg1Lo},     {"Ug1 hi [V]", &K::schnittUg1Hi},
    {"Ug2     [V]", &K::schnittUg2},       {"Ug3     [V]", &K::schnittUg3},      {"Ih        [mA]", &K::schnittIhLo},
    {"Ia        [mA]", &K::schnittIaLo},   {"Ig2      [mA]", &K::schnittIg2Lo},
};
// Rows of the cut-off grid the searches write.
enum CutZeile { kCutUhLo, kCutUhHi, kCutUaLo, kCutUaHi, kCutUg1Lo, kCutUg1Hi, kCutUg2, kCutUg3, kCutIh, kCutIa, kCutIg2 };
enum ObenZeile { kObenIaLo, kObenIaHi, kObenIg2 };

const QList<KalibrierZeile> &zeilenVon(const GridWidget *g, const GridWidget *unten, const GridWidget *oben)
{
    return g == unten ? kUnten : g == oben ? kOben : kCut;
}

// The main window's instruments in their order: Uh, Ih, Ua, Ia, Ug2, Ig2, Ug1, Ug3.
enum Instrument { kInstUh, kInstIh, kInstUa, kInstIa, kInstUg2, kInstIg2, kInstUg1, kInstUg3 };

void farbeSetzen(QLabel *l, const QColor &farbe)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
}

// The message log of the main window.
void logZeile(const QString &zeile)
{
    if (MeldungsLog *h = meldungsLog())
        h->Meldung(zeile);
}

// The extended display shown or hidden; a placeholder of a window not built stays as it is.
void erweiterteAnzeigeZeigen(bool sichtbar)
{
    const QString klasse = QStringLiteral("TfrmValdrixErweiterteAnzeige");
    if (FensterIstLeer(klasse))
        return;
    if (QWidget *e = FensterVon(klasse))
        e->setVisible(sichtbar);
}

void assistentSchliessen()
{
    if (QWidget *a = FensterVon(QStringLiteral("TfrmAbgleichassistent")))
        a->close();
}

} // namespace

TfrmSpannungenSenden::TfrmSpannungenSenden(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmSpannungenSenden::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmSpannungenSenden"));
    setWindowTitle(QStringLiteral("Valdrix - Spannungen senden"));
    auto *spalte = new QVBoxLayout(this);
    spalte->addWidget(BenanntesLabel(this, "labUeberschrift", "Diese Maske dient zur Prüfung und Einstellung der Hardware"));
    auto *hinweis = new QPlainTextEdit(this);
    hinweis->setObjectName(QStringLiteral("memHinweis"));
    hinweis->setReadOnly(true);
    hinweis->setPlainText(QStringLiteral(
        "Die gewählte Spannung liegt an ihrer Schiene und an Stift 2 (Stift 1 liegt an Masse).\n"
        "Mit einem Multimeter am Messpunkt 1 der Karte oder an Stift 2 messen."));
    hinweis->setMaximumHeight(60);
    spalte->addWidget(hinweis);

    // The three groups scroll sideways where the screen is narrower than they are.
    auto *mitte = new QHBoxLayout;
    spalte->addWidget(Rollbar(mitte, this, Qt::Horizontal));

    // Left: the rail choice.
    auto *schienen = new QGroupBox(QStringLiteral("Spannung:"), this);
    schienen->setObjectName(QStringLiteral("grpSchiene"));
    auto *sl = new QVBoxLayout(schienen);
    for (int i = 0; i < 8; ++i) {
        const SchienenWahl &w = SchienenWahlen()[static_cast<std::size_t>(i)];
        rbn[i] = new QRadioButton(QString::fromUtf8(w.beschriftung), schienen);
        rbn[i]->setObjectName(QString::fromLatin1(w.radio));
        sl->addWidget(rbn[i]);
        connect(rbn[i], &QRadioButton::clicked, this, &TfrmSpannungenSenden::rbn1Click);
    }
    rbn[0]->setChecked(true);
    chk600VmitG3Messen = new QCheckBox(QStringLiteral("Ua mit G3 Karte messen"), schienen);
    chk600VmitG3Messen->setObjectName(QStringLiteral("chk600VmitG3Messen"));
    sl->addWidget(chk600VmitG3Messen);
    connect(chk600VmitG3Messen, &QCheckBox::clicked, this, &TfrmSpannungenSenden::rbn1Click);
    sl->addStretch();
    mitte->addWidget(schienen);

    // Middle: the D/A value and the voltage.
    auto *wert = new QGroupBox(QStringLiteral("DA-Wert:"), this);
    wert->setObjectName(QStringLiteral("grpWert"));
    auto *wl = new QGridLayout(wert);
    SchiebePoti = new QSlider(Qt::Horizontal, wert);
    SchiebePoti->setObjectName(QStringLiteral("SchiebePoti"));
    SchiebePoti->setRange(0, 255);
    wl->addWidget(SchiebePoti, 0, 0, 1, 4);
    btnG2Ab = BenannterKnopf(wert, "btnG2Ab", "-");
    btnG2Auf = BenannterKnopf(wert, "btnG2Auf", "+");
    edtAktuellerWert = new QLineEdit(QStringLiteral("0"), wert);
    edtAktuellerWert->setObjectName(QStringLiteral("edtAktuellerWert"));
    wl->addWidget(btnG2Ab, 1, 0);
    wl->addWidget(edtAktuellerWert, 1, 1);
    wl->addWidget(btnG2Auf, 1, 2);
    labDAStufen = BenanntesLabel(wert, "labDAStufen", "");
    wl->addWidget(labDAStufen, 1, 3);
    labAktuelleSpannung = BenanntesLabel(wert, "labAktuelleSpannung", "0,000");
    QFont gross = labAktuelleSpannung->font();
    gross.setPointSize(14);
    gross.setBold(true);
    labAktuelleSpannung->setFont(gross);
    wl->addWidget(labAktuelleSpannung, 2, 0, 1, 2);
    wl->addWidget(BenanntesLabel(wert, "labVolt", "V"), 2, 2);
    labMin1 = BenanntesLabel(wert, "labMin1", "-");
    labMaxSpannung = BenanntesLabel(wert, "labMaxSpannung", "");
    auto *maxZeile = new QHBoxLayout;
    maxZeile->addWidget(BenanntesLabel(wert, "labMax", "max.:"));
    maxZeile->addWidget(labMin1);
    maxZeile->addWidget(labMaxSpannung);
    maxZeile->addWidget(BenanntesLabel(wert, "labMaxVolt", "V"));
    maxZeile->addStretch();
    wl->addLayout(maxZeile, 3, 0, 1, 4);
    // The two calibration points.
    labAbHiDA = BenanntesLabel(wert, "labAbHiDA", "");
    labAbHi = BenanntesLabel(wert, "labAbHi", "");
    labAbLoDA = BenanntesLabel(wert, "labAbLoDA", "");
    labAbLo = BenanntesLabel(wert, "labAbLo", "");
    btnAbgleichOben = BenannterKnopf(wert, "btnAbgleichOben", "<--");
    btnAbgleichUnten = BenannterKnopf(wert, "btnAbgleichUnten", "<--");
    wl->addWidget(BenanntesLabel(wert, "labAbgleichpunkte", "Abgleichpunkte (DA-Wert / Spannung):"), 4, 0, 1, 4);
    wl->addWidget(labAbHiDA, 5, 0);
    wl->addWidget(labAbHi, 5, 1);
    wl->addWidget(btnAbgleichOben, 5, 2);
    wl->addWidget(labAbLoDA, 6, 0);
    wl->addWidget(labAbLo, 6, 1);
    wl->addWidget(btnAbgleichUnten, 6, 2);
    // The D/A offset of a 12-bit card.
    labOffset = BenanntesLabel(wert, "labOffset", "Offset DA:");
    edtOffset = new QLineEdit(wert);
    edtOffset->setObjectName(QStringLiteral("edtOffset"));
    edtOffset->setMaxLength(2);
    btnSaveOffset = BenannterKnopf(wert, "btnSaveOffset", "Offset von Schieberegler speichern");
    btnSpeichereOffsetAusEdit = BenannterKnopf(wert, "btnSpeichereOffsetAusEdit", "Offset speichern");
    wl->addWidget(labOffset, 7, 0);
    wl->addWidget(edtOffset, 7, 1);
    wl->addWidget(btnSpeichereOffsetAusEdit, 7, 2, 1, 2);
    wl->addWidget(btnSaveOffset, 8, 0, 1, 4);
    labMeldung = BenanntesLabel(wert, "labMeldung", "");
    wl->addWidget(labMeldung, 9, 0, 1, 4);
    mitte->addWidget(wert, 1);

    // Right: the calibration values.
    auto *kal = new QGroupBox(QStringLiteral("Kalibrierdaten:"), this);
    kal->setObjectName(QStringLiteral("grpKalibrierdaten"));
    auto *kl = new QGridLayout(kal);
    auto raster = [&](const char *name, const char *titel, const QList<KalibrierZeile> &zeilen, int spalte) {
        auto *g = new GridWidget(kal, 2, static_cast<int>(zeilen.size()), 1, 0);
        g->setObjectName(QString::fromLatin1(name));
        g->setProperty("vclKlasse", QStringLiteral("TAdvColumnGrid"));
        for (int z = 0; z < zeilen.size(); ++z)
            g->setCell(0, z, QString::fromUtf8(zeilen[z].beschriftung));
        g->setColumnWidth(0, 100);
        g->setColumnWidth(1, 70);
        kl->addWidget(BenanntesLabel(kal, (QByteArray("lab") + name).constData(), titel), 0, spalte);
        kl->addWidget(g, 1, spalte);
        connect(g, &QTableWidget::cellChanged, this, [this] { Kalibrierwerte_globalExecute(); });
        return g;
    };
    grdKalMesswerteUnten = raster("grdKalMesswerteUnten", "Offset +/-  (max. -1...1):", kUnten, 0);
    grdKalMesswerteOben = raster("grdKalMesswerteOben", "Ruhestrom bei max. Spannung korrigieren:", kOben, 1);
    grdCut = raster("grdCut", "Werte <= n = 0:", kCut, 2);
    btnMWObenAutosearch = BenannterKnopf(kal, "btnMWObenAutosearch", "Werte automatisch finden");
    btnCutAutosearch = BenannterKnopf(kal, "btnCutAutosearch", "Werte automatisch finden");
    kl->addWidget(btnMWObenAutosearch, 2, 1);
    kl->addWidget(btnCutAutosearch, 2, 2);
    memFortschritt = new QPlainTextEdit(kal);
    memFortschritt->setObjectName(QStringLiteral("memFortschritt"));
    memFortschritt->setReadOnly(true);
    memFortschritt->hide();
    kl->addWidget(memFortschritt, 3, 0, 1, 3);
    btnKalibrieren = new Netztaste(kal);
    btnKalibrieren->setObjectName(QStringLiteral("btnKalibrieren"));
    btnKalibrieren->setCaption(QStringLiteral("kalibrieren ein"));
    btnKalibrieren->setCheckable(true);
    btnKalibrieren->setChecked(true);
    kl->addWidget(btnKalibrieren, 2, 0);
    mitte->addWidget(kal, 2);

    // Bottom row.
    auto *unten = new QHBoxLayout;
    chkUeberstromabschaltungAus = new QCheckBox(QStringLiteral("Überstromabschaltung aus (Vorsicht!)"), this);
    chkUeberstromabschaltungAus->setObjectName(QStringLiteral("chkUeberstromabschaltungAus"));
    unten->addWidget(chkUeberstromabschaltungAus);
    panMididaten = new QGroupBox(QStringLiteral("gesendete Mididaten:"), this);
    panMididaten->setObjectName(QStringLiteral("panMididaten"));
    auto *midi = new QHBoxLayout(panMididaten);
    for (int i = 0; i < 3; ++i) {
        labMidi[i] = BenanntesLabel(panMididaten, QByteArray("labMidiD").append(char('0' + i)).constData(), "");
        labMidi[i]->setText(QStringLiteral("D%1").arg(i));
        midi->addWidget(labMidi[i]);
    }
    panMididaten->setVisible(false);
    unten->addWidget(panMididaten);
    unten->addStretch();
    btnAbgleichassistent = BenannterKnopf(this, "btnAbgleichassistent", "Abgleichassistent");
    btnAbgleichassistent->hide();
    unten->addWidget(btnAbgleichassistent);
    btnOK = BenannterKnopf(this, "btnOK", "&OK");
    unten->addWidget(btnOK);
    spalte->addLayout(unten);

    Timer1 = new ProgrammTakt(300, this);
    connect(Timer1, &ProgrammTakt::timeout, this, &TfrmSpannungenSenden::Timer1Timer);
    m_wache.takteSetzen({Timer1});
    // A run a turned-away tick ended (the supplies are off already): the window says why.
    m_wache.endeNachAbweisungSetzen([this] {
        if (!m_wache.durchFehler())
            return;
        PruefUmgebung *u = HauptUmgebung();
        if (u && !m_wache.grundGeloggt())
            u->fehler(m_wache.grundText());
        labMeldung->setText(m_wache.grundText());
    });
    connect(SchiebePoti, &QSlider::valueChanged, this, &TfrmSpannungenSenden::SchiebePotiChange);
    connect(edtAktuellerWert, &QLineEdit::editingFinished, this, &TfrmSpannungenSenden::edtAktuellerWertChange);
    connect(btnG2Ab, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnG2AbClick);
    connect(btnG2Auf, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnG2AufClick);
    connect(btnAbgleichOben, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnAbgleichObenClick);
    connect(btnAbgleichUnten, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnAbgleichUntenClick);
    connect(btnSaveOffset, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnSaveOffsetClick);
    connect(btnSpeichereOffsetAusEdit, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnSpeichereOffsetAusEditClick);
    connect(btnCutAutosearch, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnCutAutosearchClick);
    connect(btnMWObenAutosearch, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnMWObenAutosearchClick);
    connect(btnKalibrieren, &Netztaste::clicked, this, &TfrmSpannungenSenden::btnKalibrierenClick);
    connect(chkUeberstromabschaltungAus, &QCheckBox::clicked, this, &TfrmSpannungenSenden::chkUeberstromabschaltungAusClick);
    connect(btnAbgleichassistent, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnAbgleichassistentClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSpannungenSenden::btnOKClick);

    FensterKonvention(this, QStringLiteral("SpannungenSenden"), Beschriftung::Unveraendert);
}

void TfrmSpannungenSenden::allesAus()
{
    // Nothing asked for before the switch-off goes out after it.
    MidiSenden(Protokoll::kAllesAus, 0);
    geraet().spannungSenden.wertGeaendert = false;
}

int TfrmSpannungenSenden::gewaehlteSchiene() const
{
    for (int i = 0; i < 8; ++i)
        if (rbn[i]->isChecked())
            return i;
    return kAnodeHi;
}

void TfrmSpannungenSenden::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !m_aktiviert) {
        m_aktiviert = true;
        FormActivate();
    }
}

void TfrmSpannungenSenden::FormActivate()
{
    const GeraeteEinstellungen &g = geraet();
    GlaettungSetzen(0);
    erweiterteAnzeigeZeigen(false);
    AbbruchSetzen(0);
    m_wache.beginnen("TfrmSpannungenSenden");
    Timer1->start();
    WartenMs(300);
    if (!m_aktiviert)
        return; // closed meanwhile
    rbn1Click();
    m_rasterGefuellt = true;
    AbbruchSetzen(0);
    global_KalibrierwerteExecute();
    AnodenMessbereichSetzen(rbn[kAnodeHi]->isChecked() ? 1 : 0);
    rbn[kAnodeLo]->setVisible(!Versorgungskarte::IstZwoelfBit(g.karteVersionA));
    rbn[kG1Lo]->setVisible(!Versorgungskarte::IstZwoelfBit(g.karteVersionG1));
    chk600VmitG3Messen->setVisible(g.karteVersionG3 >= 6.0);
    if (PruefUmgebung *h = hauptUmgebung()) {
        const char *namen[8] = {"UH", "IH", "UA", "IA", "UG2", "IG2", "UG1", "UG3"};
        for (int i = 0; i < 8; ++i)
            h->instrumentBeschriften(i, QString::fromLatin1(namen[i]));
    }
    const bool g1Zwoelf = Versorgungskarte::IstZwoelfBit(g.karteVersionG1);
    rbn[kG1Hi]->setText(g1Zwoelf ? QStringLiteral("G1") : QStringLiteral("G1 Hi"));
    btnAbgleichassistent->setVisible(g1Zwoelf);
    panMididaten->setVisible(haupt().testPanels != 0);
}

void TfrmSpannungenSenden::rbn1Click()
{
    schieneNeuSchalten();
}

void TfrmSpannungenSenden::schieneWaehlen(int wahl, bool immer)
{
    QRadioButton *r = rbn[wahl];
    if (r->isChecked() && !immer)
        return;
    r->setChecked(true);
    schieneNeuSchalten();
}

void TfrmSpannungenSenden::g3MessenSetzen(bool an, bool umschalten)
{
    if (!umschalten) {
        chk600VmitG3Messen->setChecked(an);
        return;
    }
    if (chk600VmitG3Messen->isChecked() == an)
        return;
    chk600VmitG3Messen->setChecked(an);
    schieneNeuSchalten();
}

void TfrmSpannungenSenden::schieneNeuSchalten()
{
    const VerbindungsZustand &v = verbindung();
    SpannungSendenZustand &z = geraet().spannungSenden;
    const int wahl = gewaehlteSchiene();
    const SchienenWahl &w = SchienenWahlen()[static_cast<std::size_t>(wahl)];

    // 1. Everything off first. A choice made during the wait takes over the rail.
    const int lauf = ++m_wahlLauf;
    GlaettungSetzen(0);
    allesAus();
    WartenMs(1000);
    if (!m_aktiviert || m_schliesst || lauf != m_wahlLauf || !m_wache.laeuft())
        return; // closed, chosen anew or ended meanwhile: nothing more is switched on here
    // A choice made inside a tick's wait waited while the ticks were held back: what the
    // tester reported meanwhile (a restart, an over-current, a lost port) ends the run here.
    if (m_wache.pruefen(HauptUmgebung()))
        return sendenBeendet();
    labMin1->hide();
    // 2. Pin 1 to ground, and the calibration assistant's extra pin.
    MidiSenden(Protokoll::kPinRelais1, Protokoll::kSchieneMasse);
    const ZusatzPinBelegung &zusatz = geraet().zusatzPinBelegung;
    if (zusatz.pin > 0)
        MidiSenden(zusatz.pin, zusatz.maske);
    // 3.-4. 8- or 12-bit sending, the rail's commands.
    SendezustandEinrichten(wahl);
    SchiebePoti->setMaximum(z.daMaximum);
    labMaxSpannung->setText(ZahlAllgemein(z.maximum));
    for (const auto &[befehl, wert] : SchienenBefehle(wahl, chk600VmitG3Messen->isChecked()))
        MidiSenden(befehl, wert);
    if (w.anodenbereich >= 0)
        AnodenMessbereichSetzen(w.anodenbereich);
    if (w.vorzeichen < 0.0)
        labMin1->show();
    if (wahl == kAnodeHi || wahl == kG3)
        g3InstrumentSetzen(wahl);
    // 5. The D/A maximum.
    labDAStufen->setText(Meldungstext(593) + QString::number(z.daMaximum));
    // 6. The slider and the calibration points.
    const bool zwoelf = z.daMaximum == 4095;
    for (QWidget *c : {static_cast<QWidget *>(labOffset), static_cast<QWidget *>(edtOffset),
                       static_cast<QWidget *>(btnSaveOffset), static_cast<QWidget *>(btnSpeichereOffsetAusEdit)})
        c->setVisible(zwoelf);
    if (zwoelf) {
        edtOffset->setText(QString::number(static_cast<int>(std::trunc(z.daOffset))));
        SchiebePoti->setValue(static_cast<int>(std::trunc(z.daOffset)));
        if (z.uebergabePosition > 0.0) {
            SchiebePoti->setValue(static_cast<int>(z.uebergabePosition));
            z.uebergabePosition = 0.0;
        }
        labAbHiDA->setText(QString::number(z.abHiDA));
        labAbLoDA->setText(QString::number(z.abLoDA));
        labAbHi->setText(QString::number(z.abHi));
        labAbLo->setText(QString::number(z.abLo));
    } else {
        SchiebePoti->setValue(0);
        labAbHiDA->setText(QStringLiteral("230"));
        labAbLoDA->setText(QStringLiteral("20"));
        labAbHi->setText(FestkommaText(z.maximum * 230.0 / 255.0 * z.vorzeichen, 3, 1));
        labAbLo->setText(FestkommaText(z.maximum * 20.0 / 255.0 * z.vorzeichen, 3, 1));
    }
    SchiebePotiChange();
    // 7.
    InstrumenteAktivierenExecute();
}

void TfrmSpannungenSenden::g3InstrumentSetzen(int wahl)
{
    PruefUmgebung *h = hauptUmgebung();
    const bool g3Messen = wahl == kAnodeHi && chk600VmitG3Messen->isChecked();
    G3PositivSetzen(g3Messen);
    if (!h)
        return;
    if (g3Messen) {
        h->instrumentBeschriften(kInstUg3, QStringLiteral("Umess(G3 card)"));
        h->instrumentVollausschlag(kInstUg3, 600);
    } else {
        h->instrumentBeschriften(kInstUg3, QStringLiteral("UG3"));
        if (wahl == kAnodeHi)
            h->instrumenteBereiche();
        else
            h->instrumentVollausschlagNachBereich(kInstUg3);
    }
    h->g3EinheitZeigen(g3Messen ? QStringLiteral("V") : QStringLiteral("-V"));
}

void TfrmSpannungenSenden::InstrumenteAktivierenExecute()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    bool hell[8] = {};
    switch (gewaehlteSchiene()) {
    case kAnodeHi:
        hell[kInstUa] = true;
        if (chk600VmitG3Messen->isChecked())
            hell[kInstUg3] = true;
        else
            hell[kInstIa] = true;
        break;
    case kAnodeLo: hell[kInstUa] = hell[kInstIa] = true; break;
    case kG1Hi:
    case kG1Lo: hell[kInstUg1] = true; break;
    case kG2: hell[kInstUg2] = hell[kInstIg2] = true; break;
    case kG3: hell[kInstUg3] = true; break;
    default: hell[kInstUh] = hell[kInstIh] = true; break;
    }
    for (int i = 0; i < 8; ++i)
        h->instrumentInGebrauch(i, hell[i]);
}

void TfrmSpannungenSenden::SchiebePotiChange()
{
    SpannungSendenZustand &z = geraet().spannungSenden;
    const int position = SchiebePoti->value();
    edtAktuellerWert->setText(QString::number(position));
    m_angezeigt = SpannungBeiPosition(position);
    if (z.daMaximum == 4095) {
        btnSaveOffset->setEnabled(position <= 300);
        const bool zuHoch = std::fabs(m_angezeigt) > std::fabs(z.maximum);
        const bool falschesVorzeichen = z.vorzeichen < 0.0 ? m_angezeigt > 0.0 : m_angezeigt < 0.0;
        farbeSetzen(labAktuelleSpannung, zuHoch || falschesVorzeichen ? Qt::red : Qt::darkGreen);
        farbeSetzen(labMaxSpannung, zuHoch ? Qt::red : Qt::black);
    }
    labAktuelleSpannung->setText(FestkommaText(m_angezeigt, 15, 3));
    z.wertGeaendert = true;
}

void TfrmSpannungenSenden::wertSetzen(int wert)
{
    SchiebePoti->setValue(wert);
}

void TfrmSpannungenSenden::wertEingeben(const QString &text)
{
    edtAktuellerWert->setText(text);
    edtAktuellerWertChange();
}

QString TfrmSpannungenSenden::spannungText() const
{
    return labAktuelleSpannung->text();
}

QString TfrmSpannungenSenden::abgleichpunktText(bool oben) const
{
    return (oben ? labAbHi : labAbLo)->text();
}

void TfrmSpannungenSenden::edtAktuellerWertChange()
{
    const int maximum = geraet().spannungSenden.daMaximum;
    TextNachPuffer(edtAktuellerWert->text());
    int wert = PufferNachInt();
    if (wert > maximum) {
        Prompt::zeigen(Meldungstext(437));
        wert = maximum;
    }
    SchiebePoti->setValue(wert);
    SchiebePotiChange();
}

void TfrmSpannungenSenden::btnAbgleichObenClick()
{
    abgleichpunktSetzen(true);
}

void TfrmSpannungenSenden::btnAbgleichUntenClick()
{
    abgleichpunktSetzen(false);
}

void TfrmSpannungenSenden::abgleichpunktSetzen(bool oben)
{
    const SpannungSendenZustand &z = geraet().spannungSenden;
    const bool zwoelf = z.daMaximum == 4095;
    SchiebePoti->setValue(oben ? (zwoelf ? z.abHiDA : 230) : (zwoelf ? z.abLoDA : 20));
}

void TfrmSpannungenSenden::btnG2AbClick()
{
    if (SchiebePoti->value() > 0)
        SchiebePoti->setValue(SchiebePoti->value() - 1);
}

void TfrmSpannungenSenden::btnG2AufClick()
{
    if (SchiebePoti->value() < SchiebePoti->maximum())
        SchiebePoti->setValue(SchiebePoti->value() + 1);
}

void TfrmSpannungenSenden::Timer1Timer()
{
    const VerbindungsZustand &v = verbindung();
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || v.empfangsSperreStart || !m_wache.laeuft())
        return;
    if (m_wache.pruefen(HauptUmgebung()))
        return sendenBeendet();
    SpannungSendenZustand &z = geraet().spannungSenden;
    if (z.wertGeaendert) {
        const int position = SchiebePoti->value();
        // The value counts as sent once the tester confirmed it; a refused one goes out again.
        const int r = z.daMaximum == 4095 ? DacWertSenden16(z.befehl16, position, position, z.letzterWert)
                                           : DacWertSenden8(z.befehl8, position, z.letzterWert);
        if ((r == 0 || verbindung().testmodus) && SchiebePoti->value() == position)
            z.wertGeaendert = false;
        MidiShowExecute();
    }
    if (!m_aktiviert || m_schliesst)
        return;

    const int wahl = gewaehlteSchiene();
    const std::optional<UeberstromBefund> b = UeberstromPruefen(wahl, m_angezeigt, chkUeberstromabschaltungAus->isChecked());
    if (!b)
        return;
    allesAus();
    reject();
    geraet().abgleichAktion = 2;
    QCoreApplication::processEvents();
    assistentSchliessen();
    if (MeldungsLog *h = meldungsLog())
        h->MeldungStilFehler();
    logZeile(Meldungstext(317) + QStringLiteral(" ") + b->kennung);
    if (b->strombegrenzung) {
        logZeile(Meldungstext(966));
        logZeile(Meldungstext(967) + ZahlAllgemein(b->u) + Meldungstext(968) + ZahlAllgemein(m_angezeigt) + QStringLiteral("V"));
        logZeile(QStringLiteral("I=") + ZahlAllgemein(b->i) + QStringLiteral("mA"));
    }
}

void TfrmSpannungenSenden::MidiShowExecute()
{
    const Protokoll::Rahmen &r = verbindung().gesendet;
    for (int i = 0; i < 3; ++i)
        labMidi[i]->setText(QString::number(r[static_cast<std::size_t>(i)]));
}

void TfrmSpannungenSenden::zelleSetzen(GridWidget *grid, int zeile, double wert)
{
    const QSignalBlocker sperre(grid);
    grid->setCell(1, zeile, ZahlAllgemein(wert));
}

void TfrmSpannungenSenden::global_KalibrierwerteExecute()
{
    const Kalibrierdaten &k = geraet().kalibrierung;
    for (GridWidget *g : {grdKalMesswerteUnten, grdKalMesswerteOben, grdCut}) {
        const QList<KalibrierZeile> &zeilen = zeilenVon(g, grdKalMesswerteUnten, grdKalMesswerteOben);
        for (int z = 0; z < zeilen.size(); ++z)
            zelleSetzen(g, z, k.*zeilen[z].wert);
    }
}

void TfrmSpannungenSenden::Kalibrierwerte_globalExecute()
{
    if (!m_rasterGefuellt)
        return;
    Kalibrierdaten &k = geraet().kalibrierung;
    for (GridWidget *g : {grdKalMesswerteUnten, grdKalMesswerteOben, grdCut}) {
        const QList<KalibrierZeile> &zeilen = zeilenVon(g, grdKalMesswerteUnten, grdKalMesswerteOben);
        // A cell without a number counts as 0.
        for (int z = 0; z < zeilen.size(); ++z)
            k.*zeilen[z].wert = TextNachDouble(g->cell(1, z));
    }
}

void TfrmSpannungenSenden::kalibrierOffsetSpeichern(int zeile, double offset)
{
    grdKalMesswerteUnten->setCell(1, zeile, ZahlAllgemein(offset));
    Kalibrierwerte_globalExecute();
    KalibrierdatenSpeichern();
}

bool TfrmSpannungenSenden::KalibrierdatenSpeichern()
{
    if (::KalibrierdatenSpeichern(KalibrierdatenDatei()))
        return true;
    Prompt::zeigen(SpeicherFehlerText(QStringLiteral("Kalibrierdaten.dat")));
    return false;
}

void TfrmSpannungenSenden::btnKalibrierenClick()
{
    geraet().kalibrierSchalter = btnKalibrieren->isChecked() ? 1 : 0;
}

void TfrmSpannungenSenden::chkUeberstromabschaltungAusClick()
{
    MeldungsLog *h = meldungsLog();
    if (!h)
        return;
    if (chkUeberstromabschaltungAus->isChecked()) {
        h->MeldungStilFehler();
        h->Meldung(Meldungstext(964));
    } else {
        h->MeldungStilNormal();
        h->Meldung(Meldungstext(965));
    }
}

void TfrmSpannungenSenden::btnAbgleichassistentClick()
{
    if (QWidget *a = FensterVon(QStringLiteral("TfrmAbgleichassistent"))) {
        // The assistant belongs to this dialog, so it takes the operator's clicks while the
        // dialog is modal.
        a->winId();
        winId();
        if (a->windowHandle() && windowHandle())
            a->windowHandle()->setTransientParent(windowHandle());
        a->show();
        a->raise();
    }
}

namespace {

// The card block whose D/A offset the offset saving of a rail choice sets.
KartenBereich *offsetKarte(int wahl)
{
    KartenBereich GeraeteEinstellungen::*karte = SchienenWahlen()[static_cast<std::size_t>(wahl)].karte;
    return karte ? &(geraet().*karte) : nullptr;
}

// Stores a D/A offset in the range settings with the D/A values recomputed and writes
// their file; a failed write is reported and the values stay in force.
void offsetSpeichern(KartenBereich &karte, int offset)
{
    karte.offsetDA = offset;
    for (const KartenZeile &z : KartenZeilen())
        KartenBereichBerechnen(geraet().*z.karte);
    if (!BereichseinstellungenSpeichern(BereichseinstellungenDatei()))
        Prompt::zeigen(SpeicherFehlerText(QStringLiteral("ValdrixBereichseinstellungen.dat")));
}

} // namespace

void TfrmSpannungenSenden::btnSaveOffsetClick()
{
    daOffsetSpeichern();
}

void TfrmSpannungenSenden::daOffsetSpeichern()
{
    SpannungSendenZustand &z = geraet().spannungSenden;
    KartenBereich *karte = offsetKarte(gewaehlteSchiene());
    if (!karte || z.daMaximum != 4095)
        return;
    const int position = SchiebePoti->value();
    const int neu = NeuerDaOffset(position);
    if (neu > kDaOffsetGrenze) {
        Prompt::zeigen(Meldungstext(703));
        return;
    }
    offsetSpeichern(*karte, neu);
    z.abLoDA = position;
    z.uebergabePosition = position;
    schieneNeuSchalten();
    abgleichpunktSetzen(false);
    SchiebePotiChange();
    labMeldung->setText(Meldungstext(308));
    WartenMs(1000);
    labMeldung->clear();
}

void TfrmSpannungenSenden::btnSpeichereOffsetAusEditClick()
{
    KartenBereich *karte = offsetKarte(gewaehlteSchiene());
    if (!karte || geraet().spannungSenden.daMaximum != 4095)
        return;
    qint32 neu = 0;
    if (!EingabeNachInt(edtOffset->text(), neu)) {
        Prompt::zeigen(EingabeFehlerMeldung(QStringLiteral("Offset DA"), edtOffset->text(), true));
        return;
    }
    if (neu > kDaOffsetGrenze) {
        Prompt::zeigen(Meldungstext(703));
        return;
    }
    offsetSpeichern(*karte, neu);
    schieneNeuSchalten();
    SchiebePotiChange();
    labMeldung->setText(Meldungstext(308));
    WartenMs(1000);
    labMeldung->clear();
}

bool TfrmSpannungenSenden::suchWarten(int ms)
{
    WartenMs(ms);
    QCoreApplication::processEvents();
    if (!m_aktiviert || m_schliesst || !m_wache.laeuft())
        return false;
    if (m_wache.pruefen(HauptUmgebung())) {
        sendenBeendet();
        return false;
    }
    return true;
}

void TfrmSpannungenSenden::sendenBeendet()
{
    allesAus();
    if (m_wache.durchFehler())
        labMeldung->setText(m_wache.grundText());
}

void TfrmSpannungenSenden::sucheBeenden()
{
    GeraeteEinstellungen &g = geraet();
    g.schnittUnterdrueckung = 0;
    g.kalibrierSchalter = 1;
    btnKalibrieren->setChecked(true);
    memFortschritt->hide();
}

void TfrmSpannungenSenden::btnCutAutosearchClick()
{
    GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    auto abbrechen = [this] {
        allesAus();
        sucheBeenden();
    };
    // 1.
    btnKalibrieren->setChecked(true);
    g.kalibrierSchalter = 1;
    g.schnittUnterdrueckung = 1;
    chk600VmitG3Messen->setChecked(false);
    memFortschritt->clear();
    memFortschritt->show();
    memFortschritt->appendPlainText(Meldungstext(659));
    allesAus();
    if (!suchWarten(1000))
        return abbrechen();
    // 2.-3. All outputs off, the low ranges: the floors of every channel.
    double uh = 0, ih = 0, ua = 0, ia = 0, ug1 = 0, ug2 = 0, ig2 = 0, ug3 = 0;
    for (int runde = 5; runde >= 1; --runde) {
        memFortschritt->appendPlainText(QString::number(runde));
        for (int probe = 0; probe < 9; ++probe) {
            if (!suchWarten(200))
                return abbrechen();
            uh = Hoechstwert(uh, v.uh, 0.01);
            ih = Hoechstwert(ih, v.ih, 0.01);
            ua = Hoechstwert(ua, v.ua, 0.01);
            ia = Hoechstwert(ia, v.ia, 0.001);
            ug1 = Hoechstwert(ug1, v.ug1, 0.01);
            ug2 = Hoechstwert(ug2, v.ug2, 0.01);
            ig2 = Hoechstwert(ig2, v.ig2, 0.001);
            ug3 = Hoechstwert(ug3, v.ug3, 0.01);
        }
    }
    zelleSetzen(grdCut, kCutUhLo, uh);
    zelleSetzen(grdCut, kCutIh, ih);
    zelleSetzen(grdCut, kCutUaLo, ua);
    zelleSetzen(grdCut, kCutIa, std::max(ia, 0.009));
    zelleSetzen(grdCut, kCutUg1Lo, ug1);
    zelleSetzen(grdCut, kCutUg2, ug2);
    zelleSetzen(grdCut, kCutIg2, std::max(ig2, 0.009));
    zelleSetzen(grdCut, kCutUg3, ug3);
    // 4. The Hi ranges of heater, anode and G1.
    MidiSenden(Protokoll::kBereichHeizung, 1);
    MidiSenden(Protokoll::kBereichAnode, Versorgungskarte::IstZwoelfBit(g.karteVersionA) ? 0 : 1);
    MidiSenden(Protokoll::kBereichG1, 1);
    uh = ua = ug1 = 0;
    for (int runde = 5; runde >= 1; --runde) {
        memFortschritt->appendPlainText(QString::number(runde));
        for (int probe = 0; probe < 9; ++probe) {
            if (!suchWarten(100))
                return abbrechen();
            uh = Hoechstwert(uh, v.uh, 0.01);
            ua = Hoechstwert(ua, v.ua, 0.01);
            ug1 = Hoechstwert(ug1, v.ug1, 0.01);
        }
    }
    zelleSetzen(grdCut, kCutUhHi, uh);
    zelleSetzen(grdCut, kCutUaHi, ua);
    zelleSetzen(grdCut, kCutUg1Hi, ug1);
    // 5.
    memFortschritt->appendPlainText(Meldungstext(660));
    allesAus();
    const bool weiter = suchWarten(500);
    sucheBeenden();
    if (weiter)
        Kalibrierwerte_globalExecute();
}

void TfrmSpannungenSenden::btnMWObenAutosearchClick()
{
    GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    auto abbrechen = [this] {
        SchiebePoti->setValue(0);
        allesAus();
        sucheBeenden();
    };
    // The largest of ten samples 100 ms apart, after the supply settled for 2 s; false
    // when the search must stop.
    auto groessterWert = [this](const double &messwert, double &groesster) {
        if (!suchWarten(2000))
            return false;
        groesster = 0.0;
        for (int probe = 0; probe < 10; ++probe) {
            if (!suchWarten(100))
                return false;
            groesster = Hoechstwert(groesster, messwert, 0.0);
        }
        return true;
    };
    auto schiene = [this](int wahl) { schieneWaehlen(wahl, true); };
    // 1. Raw values: no calibration.
    btnKalibrieren->setChecked(false);
    g.kalibrierSchalter = 0;
    chk600VmitG3Messen->setChecked(false);
    memFortschritt->clear();
    memFortschritt->show();
    memFortschritt->appendPlainText(Meldungstext(659));
    const bool anodeZwoelf = Versorgungskarte::IstZwoelfBit(g.karteVersionA);
    double i = 0.0;
    // 2. The Lo anode range of an 8-bit card.
    if (!anodeZwoelf) {
        memFortschritt->appendPlainText(QStringLiteral("Ia lo"));
        schiene(kAnodeLo);
        SchiebePoti->setValue(255);
        if (!groessterWert(v.ia, i))
            return abbrechen();
        zelleSetzen(grdKalMesswerteOben, kObenIaLo, i + 0.001);
    }
    // 3. The Hi anode range.
    memFortschritt->appendPlainText(QStringLiteral("Ia hi"));
    schiene(kAnodeHi);
    SchiebePoti->setValue(anodeZwoelf ? static_cast<int>(g.bereichA.umaxHiDA) : 255);
    if (!groessterWert(v.ia, i))
        return abbrechen();
    zelleSetzen(grdKalMesswerteOben, kObenIaHi, Runden3(i));
    if (anodeZwoelf && g.bereichA.umaxHiDA != 0.0)
        zelleSetzen(grdKalMesswerteOben, kObenIaLo, Runden4(i * g.bereichA.umaxLoDA / g.bereichA.umaxHiDA));
    // 4. G2.
    memFortschritt->appendPlainText(QStringLiteral("Ig2"));
    schiene(kG2);
    SchiebePoti->setValue(Versorgungskarte::IstZwoelfBit(g.karteVersionG2) ? static_cast<int>(g.bereichG2.umaxHiDA) : 255);
    if (!groessterWert(v.ig2, i))
        return abbrechen();
    zelleSetzen(grdKalMesswerteOben, kObenIg2, Runden3(i));
    // 5.
    memFortschritt->appendPlainText(Meldungstext(660));
    SchiebePoti->setValue(0);
    allesAus();
    const bool weiter = suchWarten(300);
    sucheBeenden();
    if (weiter)
        Kalibrierwerte_globalExecute();
}

void TfrmSpannungenSenden::btnOKClick()
{
    accept();
}

void TfrmSpannungenSenden::ausblenden()
{
    m_ausgeblendet = true;
    m_ausgeblendetGeschlossen = false;
    SchiebePoti->setValue(0);
    QCoreApplication::processEvents();
    WartenMs(1000);
    Timer1->stop();
    // Hidden as a plain widget, so that a modal session of the dialog goes on.
    QWidget::setVisible(false);
}

bool TfrmSpannungenSenden::einblenden()
{
    m_ausgeblendet = false;
    if (m_ausgeblendetGeschlossen)
        return false;
    QWidget::setVisible(true);
    return true;
}

void TfrmSpannungenSenden::taktFortsetzen()
{
    Timer1->start();
}

void TfrmSpannungenSenden::done(int r)
{
    // The operator may close the dialog while it is out of sight (its close box is reached
    // through the window list).
    if (m_ausgeblendet)
        m_ausgeblendetGeschlossen = true;
    const bool schliessen = m_aktiviert && !m_schliesst;
    m_aktiviert = false;
    m_wache.beenden(Laufwache::Grund::Fenster);
    // Out of sight at once; the close sequence (with its waits) follows.
    QDialog::done(r);
    if (schliessen) {
        m_schliesst = true;
        FormClose();
        m_schliesst = false;
    }
}

void TfrmSpannungenSenden::FormClose()
{
    GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    g.kalibrierSchalter = 1;
    btnKalibrieren->setChecked(true);
    Timer1->stop();
    WartenMs(300);
    allesAus();
    if (PruefUmgebung *h = hauptUmgebung()) {
        h->instrumentBeschriften(kInstUg3, QStringLiteral("U"));
        h->instrumentVollausschlagNachBereich(kInstUg3);
        h->g3EinheitZeigen(QStringLiteral("-V"));
    }
    G3PositivSetzen(false);
    Kalibrierwerte_globalExecute();
    KalibrierdatenSpeichern();
    m_rasterGefuellt = false;
    if (g.erweiterteAnzeige && !v.empfangsSperreStart && !v.empfangsSperreEnde)
        erweiterteAnzeigeZeigen(true);
    assistentSchliessen();
}
