#include "tester/special/TfrmManuellVorwiderstand.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/led.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "platform/zeigerinstrument.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/special/glimmfenster.h"
#include "tester/special/regenerierung.h"
#include "tester/special/spezialhilfen.h"
#include "tester/tests/abbruch.h"
#include "tester/tests/messlauf.h"
#include "tester/tests/pruefumgebung.h"
#include "tester/tests/pruefzustand.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace Manuell;

namespace {

// Rows of the tube-data grid read by the take-over.
constexpr int kZeileArt = 1, kZeilePin1 = 4, kZeileUa = 23, kZeileUg1 = 24, kZeileIa = 27;
// Rows of grdThyratron.
constexpr int kThUa = 0, kThIa = 1, kThUgZuend = 2, kThUaBrenn = 3, kThUaAus = 4;
// Ignition and extinction: the anode current that counts as flowing (mA).
constexpr double kZuendstrom = 0.1;

const char *const kNamen[3] = {"H", "A", "G1"};
const int kStellen[3] = {2, 1, 3};

QByteArray name(const char *vorn, int k, const char *hinten = "")
{
    return QByteArray(vorn) + kNamen[k] + hinten;
}

QString rgZelle(int spalte, int zeile)
{
    TfrmHaupt *h = frmHaupt();
    return h ? h->grdRoehrenDaten->cell(spalte, zeile) : QString();
}

const KartenBereich &karte(int k)
{
    const GeraeteEinstellungen &g = geraet();
    const KartenBereich *b[3] = {&g.bereichH, &g.bereichA, &g.bereichG1};
    return *b[k];
}

ZeigerInstrument *instrument(const char *n)
{
    TfrmHaupt *h = frmHaupt();
    return h ? h->findChild<ZeigerInstrument *>(QString::fromLatin1(n)) : nullptr;
}

QString rundText(double x, int stellen)
{
    const double r = stellen == 0 ? Runden0(x) : stellen == 1 ? Runden1(x) : Runden2(x);
    return ZahlAllgemein(r);
}

} // namespace

TfrmManuellVorwiderstand::TfrmManuellVorwiderstand(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmManuellVorwiderstand::fensterBauen()
{
    setWindowTitle(QStringLiteral(" - manueller Modus mit Vorwiderstand"));
    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    haupt->addLayout(oben);

    const char *titel[3] = {"Heizung", "Anode", "G1"};
    QGroupBox *panel[3] = {};
    for (int k = 0; k < 3; ++k) {
        auto *p = Benannt(new QGroupBox(QString::fromLatin1(titel[k]), this), name("pan", k).constData());
        panel[k] = p;
        auto *l = new QGridLayout(p);
        if (k == kG1)
            l->addWidget(new QLabel(QStringLiteral("-"), p), 0, 0);
        edtman[k] = Benannt(new QLineEdit(DoubleNachText(0.0, kStellen[k]), p), name("edtman", k).constData());
        l->addWidget(edtman[k], 0, 1, 1, 2);
        pot[k] = Benannt(new QSlider(Qt::Vertical, p), name("pot", k).constData());
        pot[k]->setRange(1, 256);
        l->addWidget(pot[k], 1, 0, 6, 1);
        btnAuf[k] = BenannterKnopf(p, name("btn", k, "Auf").constData(), "+");
        btnAb[k] = BenannterKnopf(p, name("btn", k, "Ab").constData(), "-");
        l->addWidget(btnAuf[k], 1, 1);
        l->addWidget(btnAb[k], 2, 1);
        oben->addWidget(p);
        connect(pot[k], &QSlider::valueChanged, this, [this, k] { potChange(k); });
        connect(btnAuf[k], &QPushButton::clicked, this, [this, k] { btnAufClick(k); });
        connect(btnAb[k], &QPushButton::clicked, this, [this, k] { btnAbClick(k); });
    }
    // The heater and the anode take their value when the edit is left, G1 also on every change.
    connect(edtman[kH], &QLineEdit::editingFinished, this, &TfrmManuellVorwiderstand::edtmanHChange);
    connect(edtman[kA], &QLineEdit::editingFinished, this, &TfrmManuellVorwiderstand::edtmanAChange);
    connect(edtman[kG1], &QLineEdit::editingFinished, this, &TfrmManuellVorwiderstand::edtmanG1Change);
    connect(edtman[kG1], &QLineEdit::textEdited, this, &TfrmManuellVorwiderstand::edtmanG1Change);

    const auto radio = [](QWidget *eltern, const char *n, const char *text) {
        return Benannt(new QRadioButton(QString::fromUtf8(text), eltern), n);
    };
    rbnHhi = radio(panel[kH], "rbnHhi", "127,5 V");
    rbnHlo = radio(panel[kH], "rbnHlo", "12,75 V");
    rbnAlo = radio(panel[kA], "rbnAlo", "51 V");
    rbnAhi = radio(panel[kA], "rbnAhi", "306 V");
    rbnAhiErh = radio(panel[kA], "rbnAhiErh", "300-606V");
    rbnG1hi = radio(panel[kG1], "rbnG1hi", "-51 V");
    rbnG1lo = radio(panel[kG1], "rbnG1lo", "-5,1 V");
    const auto gruppe = [this, &panel](int k, std::initializer_list<QRadioButton *> knoepfe) {
        auto *g = new QButtonGroup(this);
        auto *l = qobject_cast<QGridLayout *>(panel[k]->layout());
        int zeile = 3;
        for (QRadioButton *r : knoepfe) {
            g->addButton(r);
            l->addWidget(r, zeile++, 1, 1, 2);
        }
    };
    gruppe(kH, {rbnHhi, rbnHlo});
    gruppe(kA, {rbnAhiErh, rbnAhi, rbnAlo});
    gruppe(kG1, {rbnG1hi, rbnG1lo});
    const std::pair<QRadioButton *, void (TfrmManuellVorwiderstand::*)()> handler[] = {
        {rbnHhi, &TfrmManuellVorwiderstand::rbnHhiClick},   {rbnHlo, &TfrmManuellVorwiderstand::rbnHloClick},
        {rbnAhi, &TfrmManuellVorwiderstand::rbnAhiClick},   {rbnAlo, &TfrmManuellVorwiderstand::rbnAloClick},
        {rbnAhiErh, &TfrmManuellVorwiderstand::rbnAhiErhClick}, {rbnG1hi, &TfrmManuellVorwiderstand::rbnG1hiClick},
        {rbnG1lo, &TfrmManuellVorwiderstand::rbnG1loClick}};
    for (const auto &[r, f] : handler)
        connect(r, &QRadioButton::toggled, this, [this, f = f](bool an) {
            if (an && !m_keineBereichsHandler)
                (this->*f)();
        });
    rbnG1hi->setChecked(true);

    // Tube data.
    auto *daten = Benannt(new QGroupBox(QStringLiteral("Röhrendaten:"), this), "grpRoehrendaten");
    auto *dl = new QGridLayout(daten);
    btnSystemA = BenannterKnopf(daten, "btnSystemA", "System 1");
    btnSystemB = BenannterKnopf(daten, "btnSystemB", "System 2");
    btnSystemC = BenannterKnopf(daten, "btnSystemC", "System 3");
    QPushButton *systemKnoepfe[3] = {btnSystemA, btnSystemB, btnSystemC};
    for (int i = 0; i < 3; ++i) {
        dl->addWidget(systemKnoepfe[i], 0, 2 * i);
        ledSystem[i] = Benannt(new LedAnzeige(daten), QStringLiteral("ledSystem%1").arg(i + 1).toLatin1().constData());
        dl->addWidget(ledSystem[i], 0, 2 * i + 1);
    }
    labSystemart = BenanntesLabel(daten, "labSystemart", "");
    dl->addWidget(labSystemart, 1, 0, 1, 6);
    grdPin = Benannt(new GridWidget(daten, 2, 11, 1, 1), "grdPin");
    grdPin->setCell(0, 0, QStringLiteral("PinNr"));
    grdPin->setCell(1, 0, QStringLiteral("="));
    grdStatDatenAnzeigen = Benannt(new GridWidget(daten, 2, 7, 1, 1), "grdStatDatenAnzeigen");
    grdStatDatenAnzeigen->setCell(0, 0, QStringLiteral("Stat.Daten des Systems (soll):"));
    const char *zeilen[] = {"Röhrenart", "Ua [V]", "Ug1 [V]", "Ia [mA]", "Uh [V]", "Ih [A]"};
    for (int i = 0; i < 6; ++i)
        grdStatDatenAnzeigen->setCell(0, i + 1, QString::fromUtf8(zeilen[i]));
    dl->addWidget(grdPin, 2, 0, 1, 3);
    dl->addWidget(grdStatDatenAnzeigen, 2, 3, 1, 3);
    memMeldung = Benannt(new QPlainTextEdit(daten), "memMeldung");
    memMeldung->setReadOnly(true);
    memMeldung->hide();
    btnInfo = BenannterKnopf(daten, "btnInfo", "i");
    btnInfo->hide();
    dl->addWidget(memMeldung, 3, 0, 1, 5);
    dl->addWidget(btnInfo, 3, 5);
    oben->addWidget(daten);

    // Run.
    auto *lauf = Benannt(new QGroupBox(this), "grpLauf");
    auto *ll = new QVBoxLayout(lauf);
    labStatus = BenanntesLabel(lauf, "labStatus", "Spannungen aus");
    btnStart = BenannterKnopf(lauf, "btnStart", "Start");
    btnHeizspannungNachregeln = Benannt(new Netztaste(lauf), "btnHeizspannungNachregeln");
    btnHeizspannungNachregeln->setCheckable(true);
    btnHeizspannungNachregeln->setCaption(QStringLiteral("Heizung nachregeln"));
    btnStop = BenannterKnopf(lauf, "btnStop", "Stop <esc>");
    btnOK = BenannterKnopf(lauf, "btnOK", " be&enden");
    for (QWidget *w : std::initializer_list<QWidget *>{labStatus, btnStart, btnHeizspannungNachregeln, btnStop, btnOK})
        ll->addWidget(w);
    oben->addWidget(lauf);

    grpThyratron = Benannt(new QGroupBox(QStringLiteral("Thyratron"), this), "grpThyratron");
    auto *tl = new QVBoxLayout(grpThyratron);
    btnTestThyratron = BenannterKnopf(grpThyratron, "btnTestThyratron", "Test");
    btnTestThyratron->setEnabled(false);
    grdThyratron = Benannt(new GridWidget(grpThyratron, 2, 5, 1, 0), "grdThyratron");
    const char *thZeilen[] = {"Ua [V]", "Ia  [mA]", "Ug_ignition [V]", "Ua_drop [V]", "Ua_off [V]"};
    for (int i = 0; i < 5; ++i)
        grdThyratron->setCell(0, i, QString::fromLatin1(thZeilen[i]));
    tl->addWidget(btnTestThyratron);
    tl->addWidget(grdThyratron);
    grpThyratron->hide();
    oben->addWidget(grpThyratron);

    memAnleitung = Benannt(new QPlainTextEdit(this), "memAnleitung");
    memAnleitung->setReadOnly(true);
    memAnleitung->setPlainText(QStringLiteral("Spezialmodus, bei dem zur Strombegrenzung ein Widerstand \n"
                                              "zwischen Anodenspannung und zu testendem Bauteil geschaltet \n"
                                              "wird. Der Widerstand ist vor dem Start extern an Buchsen 9 und 10 \n"
                                              "des Valdrix anzuschließen.\n"
                                              "\n"
                                              "Es können Bauteile bis zu 8 Stiften getestet werden. Befindet sich die \n"
                                              "Anode am Obenanschluss, muss diese mit Buchse 10 verbunden \n"
                                              "werden."));
    haupt->addWidget(memAnleitung);

    panMidi = Benannt(new QGroupBox(QStringLiteral("gesendete Mididaten:"), this), "panMididaten");
    auto *pm = new QHBoxLayout(panMidi);
    labD0 = BenanntesLabel(panMidi, "labD0", "D0");
    labD1 = BenanntesLabel(panMidi, "labD1", "D1");
    labD2 = BenanntesLabel(panMidi, "labD2", "D2");
    for (QLabel *l : {labD0, labD1, labD2})
        pm->addWidget(l);
    panMidi->hide();
    haupt->addWidget(panMidi);

    connect(btnSystemA, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnSystemAClick);
    connect(btnSystemB, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnSystemBClick);
    connect(btnSystemC, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnSystemCClick);
    connect(btnStart, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnStopClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnOKClick);
    connect(btnHeizspannungNachregeln, &QAbstractButton::clicked, this,
            &TfrmManuellVorwiderstand::btnHeizspannungNachregelnClick);
    connect(btnInfo, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnInfoClick);
    connect(btnTestThyratron, &QPushButton::clicked, this, &TfrmManuellVorwiderstand::btnTestThyratronClick);

    Timer1 = Benannt(new ProgrammTakt(500, this), "Timer1");
    Timer200 = Benannt(new ProgrammTakt(200, this), "Timer200");
    connect(Timer1, &ProgrammTakt::timeout, this, &TfrmManuellVorwiderstand::Timer1Timer);
    connect(Timer200, &ProgrammTakt::timeout, this, &TfrmManuellVorwiderstand::Timer200Timer);
    m_wache.takteSetzen({Timer1, Timer200});

    FensterKonvention(this, QStringLiteral("ManuellVorwiderstand"), Beschriftung::Direkt);
    if (SkalierungAktiv()) {
        const int hoehe = bibliothek().bildschirmHoehe;
        GridSchriftenSkalieren(grdPin, hoehe, 768);
        GridSchriftenSkalieren(grdStatDatenAnzeigen, hoehe, 768);
    }
}

// ---- Helpers ------------------------------------------------------------------------------

double TfrmManuellVorwiderstand::version(int k) const
{
    const GeraeteEinstellungen &g = geraet();
    const double v[3] = {g.karteVersionH, g.karteVersionA, g.karteVersionG1};
    return v[k];
}

bool TfrmManuellVorwiderstand::zwoelfBit(int k) const
{
    return version(k) >= kKartenVersion12Bit;
}

double TfrmManuellVorwiderstand::voltProSchritt(int k) const
{
    return karte(k).aufl;
}

double TfrmManuellVorwiderstand::offset(int k) const
{
    return karte(k).offsetDA;
}

double TfrmManuellVorwiderstand::hoch(int k) const
{
    const GeraeteEinstellungen &g = geraet();
    if (zwoelfBit(k))
        return karte(k).umaxHi;
    const double v[3] = {g.maxSHeizspannung1, g.maxSAnodenspannung1, g.maxSG1Spannung1};
    return v[k];
}

double TfrmManuellVorwiderstand::tief(int k) const
{
    const GeraeteEinstellungen &g = geraet();
    if (zwoelfBit(k))
        return karte(k).umaxLo;
    const double v[3] = {g.maxSHeizspannung0, g.maxSAnodenspannung0, g.maxSG1Spannung0};
    return v[k];
}

int TfrmManuellVorwiderstand::spanne(int k, bool hi) const
{
    if (!zwoelfBit(k))
        return 256;
    const KartenBereich &b = karte(k);
    return std::max(1, static_cast<int>(std::trunc((hi ? b.umaxHiDA : b.umaxLoDA) - b.offsetDA + 1)));
}

double TfrmManuellVorwiderstand::editWert(int k) const
{
    return TextNachDouble(edtman[k]->text());
}

void TfrmManuellVorwiderstand::editZeigen(int k)
{
    double w = m_kanal[k].Sollwert;
    if (k == kA)
        w += verbindung().aktiverErhoehungswert;
    edtman[k]->setText(DoubleNachText(w, kStellen[k]));
}

void TfrmManuellVorwiderstand::stellungSetzen(int k, int stellung, bool still)
{
    const bool vorher = pot[k]->blockSignals(still);
    pot[k]->setValue(std::clamp(stellung, pot[k]->minimum(), pot[k]->maximum()));
    pot[k]->blockSignals(vorher);
}

void TfrmManuellVorwiderstand::nachladen(int k)
{
    const GeraeteEinstellungen &g = geraet();
    const int werte[3] = {g.nachladenH, g.nachladenA, g.nachladenG1};
    verbindung().einschwingZaehler[k] = werte[k];
}

PruefUmgebung *TfrmManuellVorwiderstand::umgebung() const
{
    TfrmHaupt *h = frmHaupt();
    return h ? &h->pruefUmgebung() : nullptr;
}

void TfrmManuellVorwiderstand::meldung(const QString &zeile)
{
    if (TfrmHaupt *h = frmHaupt())
        h->Meldung(zeile);
}

bool TfrmManuellVorwiderstand::abbruchPruefen()
{
    return m_wache.pruefen(umgebung());
}

bool TfrmManuellVorwiderstand::laufEnde()
{
    if (m_laeuft && abbruchPruefen()) {
        ausUndStop();
        DatenUebernehmenExecute();
    }
    return !m_laeuft || !m_wache.laeuft();
}

bool TfrmManuellVorwiderstand::wertSenden(int k, bool aufrunden)
{
    SchaltZustand &s = schaltung();
    const int p = pot[k]->value();
    int ok = -1;
    if (zwoelfBit(k)) {
        const int befehl[3] = {55, 53, 51};
        const int w = Wert16(p, offset(k), k != kG1);
        ok = k == kH ? DacWertSenden16(55, w, p - 1, s.letzterHeizwert16) : MidiSenden16Bit(befehl[k], w);
    } else {
        const int v = Wert8(p, aufrunden);
        switch (k) {
        case kH: ok = DacWertSenden8(11, v, s.letzterHeizwert8); break;
        case kA: ok = DacWertSenden8(12, v, s.letzterAnodenwert8); break;
        default: ok = MidiSenden(13, v); break;
        }
    }
    return ok == 0 || verbindung().testmodus;
}

// ---- Activation and closing ----------------------------------------------------------------

void TfrmManuellVorwiderstand::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmManuellVorwiderstand::FormActivate()
{
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    VerbindungsZustand &v = verbindung();
    GeraeteEinstellungen &g = geraet();
    SchaltZustand &s = schaltung();
    v.manuellZustand = 1;
    ueberwachung().vorwiderstandFenster = 1;
    const double erh = g.aErhoehungVorhanden;
    const QString V = QStringLiteral(" V");
    rbnHhi->setText(rundText(hoch(kH), zwoelfBit(kH) ? 0 : 1) + V);
    rbnHlo->setText(rundText(tief(kH), zwoelfBit(kH) ? 1 : 2) + V);
    rbnAhi->setText(rundText(hoch(kA), 1) + V);
    rbnAlo->setText(rundText(tief(kA), 0) + V);
    rbnAhiErh->setText(rundText(erh, 0) + QStringLiteral("-") + rundText(hoch(kA) + erh, 1) + V);
    rbnG1hi->setText(QStringLiteral("-") + rundText(hoch(kG1), 0) + V);
    rbnG1lo->setText(QStringLiteral("-") + rundText(tief(kG1), 1) + V);
    regenerierung().heizspannungGemerkt = roehre().uh;
    m_wechselstromGemerkt = g.wechselstromheizung;
    g.wechselstromheizung = 0;
    s.aufStromGeschaltet = 0;
    s.stromRegelPhase = 0;
    s.heizungStabil = 0;
    for (int k = 0; k < 3; ++k) {
        m_kanal[k].Vollcode = zwoelfBit(k) ? 4095 : 255;
        pot[k]->setMaximum(spanne(k, false));
    }
    btnHeizspannungNachregeln->setVisible(!zwoelfBit(kH));
    for (int i = 1; i <= 10; ++i)
        grdPin->setCell(0, i, QString::number(i));
    for (VorwiderstandKanal &c : m_kanal)
        c.BereichHoch = 0;
    bereichWaehlen(rbnHlo);
    bereichWaehlen(rbnAlo);
    bereichWaehlen(rbnG1lo);
    for (int k = 0; k < 3; ++k) {
        m_kanal[k].Bereichsmaximum = tief(k);
        m_kanal[k].Sollwert = 0.0;
    }
    m_laeuft = 0;
    s.regelungH = 0;
    btnHeizspannungNachregeln->setChecked(false);
    MidiSenden(63, 0);
    rbnAhiErh->setVisible(erh != 0.0);
    panMidi->setVisible(haupt().testPanels != 0);
    btnSystemA->setFocus();
    btnSystemAClick();
    if (g.karteVersionG3 >= 6.0) {
        v.g3Positiv = true;
        GlimmFenster::g3MessgeraetStab(QStringLiteral("Ua"));
    }
    memMeldung->setPlainText(InfoAusBemerkung());
    const bool info = !memMeldung->toPlainText().isEmpty();
    memMeldung->setVisible(info);
    btnInfo->setVisible(info);
}

void TfrmManuellVorwiderstand::done(int r)
{
    const bool schliessen = m_aktiviert && !m_schliesst;
    QDialog::done(r);
    if (schliessen) {
        m_schliesst = true;
        FormClose();
        m_schliesst = false;
    }
}

void TfrmManuellVorwiderstand::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // The voltages go off at once; the run's next check stops it.
        verbindung().abbruchcode = Abbruch::kBediener;
        if (m_laeuft)
            MidiSenden(63, 0);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmManuellVorwiderstand::btnOKClick()
{
    accept();
}

void TfrmManuellVorwiderstand::FormClose()
{
    GeraeteEinstellungen &g = geraet();
    VerbindungsZustand &v = verbindung();
    m_wache.beenden(Laufwache::Grund::Fenster);
    btnStopClick();
    g.wechselstromheizung = m_wechselstromGemerkt;
    schaltung().manuelleBeschaltung = 0;
    roehre().uh = regenerierung().heizspannungGemerkt;
    GlimmFenster::g3MessgeraetZurueck();
    v.g3Positiv = false;
    if (ZeigerInstrument *m = instrument("vrmGitterspannung"))
        m->setMaxValue(g.maxMG1Spannung >= 100.0 ? 100.0 : g.maxMG1Spannung >= 60.0 ? 60.0 : 50.0);
    bereichWaehlen(rbnG1hi);
    v.aktiverErhoehungswert = 0.0;
    v.manuellZustand = 0;
    ueberwachung().vorwiderstandFenster = 0;
    m_aktiviert = false;
    memMeldung->hide();
}

// ---- System choice and take-over -------------------------------------------------------------

void TfrmManuellVorwiderstand::systemWaehlen(int s)
{
    m_system = s;
    roehre().aktuellesSystem = s;
    DatenUebernehmenExecute();
    for (int i = 0; i < 3; ++i)
        ledSystem[i]->setActive(i == s - 1);
}

void TfrmManuellVorwiderstand::btnSystemAClick() { systemWaehlen(1); }
void TfrmManuellVorwiderstand::btnSystemBClick() { systemWaehlen(2); }
void TfrmManuellVorwiderstand::btnSystemCClick() { systemWaehlen(3); }

void TfrmManuellVorwiderstand::bereichWaehlen(QRadioButton *r)
{
    // A check from code runs the handler as a click would, also when it was checked before.
    if (r->isChecked()) {
        m_keineBereichsHandler = true;
        r->setChecked(false);
        m_keineBereichsHandler = false;
    }
    r->setChecked(true);
}

void TfrmManuellVorwiderstand::DatenUebernehmenExecute()
{
    TfrmHaupt *h = frmHaupt();
    if (!h)
        return;
    const GeraeteEinstellungen &g = geraet();
    VerbindungsZustand &v = verbindung();
    RoehrenDaten &r = roehre();
    const int sp = m_system;
    const double erh = g.aErhoehungVorhanden;
    // 1.
    labSystemart->setText(rgZelle(sp, kZeileArt));
    for (int pin = 1; pin <= 10; ++pin)
        grdPin->setCell(1, pin, rgZelle(sp, kZeilePin1 + pin - 1));
    // 2: the heater.
    const double uh = std::fabs(regenerierung().heizspannungGemerkt);
    r.uh = uh;
    const bool hHoch = zwoelfBit(kH) ? uh > tief(kH) : uh > g.maxSHeizspannung0;
    bereichWaehlen(hHoch ? rbnHhi : rbnHlo);
    m_kanal[kH].Sollwert = uh;
    edtman[kH]->setText(DoubleNachText(uh, 2));
    grdStatDatenAnzeigen->setCell(1, 5, ZahlAllgemein(uh));
    // 3: the anode, with the raise when it lies above the high range.
    grdStatDatenAnzeigen->setCell(1, 2, rgZelle(sp, kZeileUa));
    double ua = std::min(std::fabs(TextNachDouble(rgZelle(sp, kZeileUa))), hoch(kA) + erh);
    r.ua = ua;
    if (erh != 0.0 && ua > hoch(kA)) {
        bereichWaehlen(rbnAhiErh);
        ua -= erh;
    } else if (ua > tief(kA)) {
        bereichWaehlen(rbnAhi);
    } else {
        bereichWaehlen(rbnAlo);
    }
    m_kanal[kA].Sollwert = ua;
    // 4: G1.
    grdStatDatenAnzeigen->setCell(1, 3, rgZelle(sp, kZeileUg1));
    const double ug1 = std::fabs(TextNachDouble(rgZelle(sp, kZeileUg1)));
    bereichWaehlen(ug1 > tief(kG1) ? rbnG1hi : rbnG1lo);
    m_kanal[kG1].Sollwert = ug1;
    // 5.
    grdStatDatenAnzeigen->setCell(1, 1, rgZelle(sp, kZeileArt));
    grdStatDatenAnzeigen->setCell(1, 4, rgZelle(sp, kZeileIa));
    grdStatDatenAnzeigen->setCell(1, 6, ZahlAllgemein(r.ih));
    // 6: the sliders; an 8-bit heater starts at 0 V, the operator raises it.
    for (int k = 0; k < 3; ++k) {
        VorwiderstandKanal &c = m_kanal[k];
        int p = 1;
        if (k != kH || zwoelfBit(kH))
            p = StellungAusUebernahme(c.Sollwert, zwoelfBit(k), voltProSchritt(k), c.Bereichsmaximum);
        stellungSetzen(k, p, true);
        c.Schieberstellung = pot[k]->value();
        if (k == kH) {
            c.Sollwert = SollwertAusStellung(c.Schieberstellung, zwoelfBit(k), voltProSchritt(k), c.Bereichsmaximum);
            r.uh = c.Sollwert;
        }
        editZeigen(k);
    }
    // 7.
    h->RoehrenDatenPruefenExecute();
    h->RowInGridSuchenExecute();
    PruefUmgebung *u = umgebung();
    const bool thyratron = u && u->testRaster().cell(Testspalte::kThyratron, r.systemartZeile) == QLatin1String("ja")
                           && g.karteVersionG1 >= kKartenVersion12Bit;
    grpThyratron->setVisible(thyratron);
    // 8.
    if (FremdspracheGewaehlt())
        labSystemart->setText(labSystemart->text() + QStringLiteral(" - ") + TexteUebersetzen(labSystemart->text()));
    // 9.
    r.aktuellesSystem = m_system;
    h->GridToGlobalExecute();
    r.uh = m_kanal[kH].Sollwert;
    h->InstrumenteBezeichnenExecute();
    if (u)
        AbbruchgrenzenSetzen(*u);
    (void)v;
}

// ---- Ranges, edits and sliders --------------------------------------------------------------

void TfrmManuellVorwiderstand::bereich(int k, int art)
{
    const GeraeteEinstellungen &g = geraet();
    VerbindungsZustand &v = verbindung();
    VorwiderstandKanal &c = m_kanal[k];
    const bool hi = art != 0;
    c.BereichHoch = hi ? 1 : 0;
    c.Bereichsmaximum = hi ? hoch(k) : tief(k);
    pot[k]->setMaximum(spanne(k, hi));
    if (k == kA) {
        v.aktiverErhoehungswert = art == 2 ? g.aErhoehungVorhanden : 0.0;
        v.anodenMessbereichHi = hi ? 1 : 0;
        double meter = zwoelfBit(kA) ? std::trunc(c.Bereichsmaximum) : (hi ? 300.0 : 50.0);
        if (art == 2)
            meter = zwoelfBit(kA) ? std::trunc(hoch(kA) + g.aErhoehungVorhanden) : 600.0;
        if (ZeigerInstrument *m = instrument("vrmAnodenspannung"))
            m->setMaxValue(meter);
    }
    if (k == kG1)
        v.g1MessbereichHi = hi ? 1 : 0;
    c.Sollwert = 0.0;
    edtman[k]->setText(k == kA ? ZahlAllgemein(v.aktiverErhoehungswert) : QStringLiteral("0"));
    stellungSetzen(k, 1, true);
    c.Schieberstellung = 1;
}

void TfrmManuellVorwiderstand::rbnHhiClick() { bereich(kH, 1); }
void TfrmManuellVorwiderstand::rbnHloClick() { bereich(kH, 0); }
void TfrmManuellVorwiderstand::rbnAhiClick() { bereich(kA, 1); }
void TfrmManuellVorwiderstand::rbnAloClick() { bereich(kA, 0); }
void TfrmManuellVorwiderstand::rbnAhiErhClick() { bereich(kA, 2); }
void TfrmManuellVorwiderstand::rbnG1hiClick() { bereich(kG1, 1); }
void TfrmManuellVorwiderstand::rbnG1loClick() { bereich(kG1, 0); }

void TfrmManuellVorwiderstand::edtChange(int k)
{
    VorwiderstandKanal &c = m_kanal[k];
    const double erh = k == kA ? verbindung().aktiverErhoehungswert : 0.0;
    double w = editWert(k) - erh;
    if (w > c.Bereichsmaximum) {
        w = c.Bereichsmaximum;
        edtman[k]->setText(DoubleNachText(w + erh, kStellen[k]));
    }
    if (w < 0.0) {
        w = 0.0;
        edtman[k]->setText(DoubleNachText(erh, kStellen[k]));
    }
    // A 12-bit card without range settings (0 V per step) has no scale: the slider goes to
    // its minimum and nothing is divided.
    const int alt = pot[k]->value();
    stellungSetzen(k, StellungAusEingabe(w, zwoelfBit(k), voltProSchritt(k), c.Bereichsmaximum));
    if (pot[k]->value() == alt)
        potChange(k);
}

void TfrmManuellVorwiderstand::edtmanHChange() { edtChange(kH); }
void TfrmManuellVorwiderstand::edtmanAChange() { edtChange(kA); }
void TfrmManuellVorwiderstand::edtmanG1Change() { edtChange(kG1); }

void TfrmManuellVorwiderstand::potChange(int k)
{
    VorwiderstandKanal &c = m_kanal[k];
    nachladen(k);
    const int p = pot[k]->value();
    c.Sollwert = SollwertAusStellung(p, zwoelfBit(k), voltProSchritt(k), c.Bereichsmaximum);
    if (k == kH)
        roehre().uh = c.Sollwert;
    else if (k == kA)
        roehre().ua = c.Sollwert;
    c.Schieberstellung = p;
    editZeigen(k);
    c.Geaendert = 1;
    if (k == kH) {
        btnHeizspannungNachregeln->setChecked(false);
        schaltung().regelungH = 0;
    }
}

void TfrmManuellVorwiderstand::btnAufClick(int k)
{
    stellungSetzen(k, pot[k]->value() + 1);
}

void TfrmManuellVorwiderstand::btnAbClick(int k)
{
    if (pot[k]->value() > 1)
        stellungSetzen(k, pot[k]->value() - 1);
}

void TfrmManuellVorwiderstand::btnHeizspannungNachregelnClick()
{
    schaltung().regelungH = btnHeizspannungNachregeln->isChecked() ? 1 : 0;
}

void TfrmManuellVorwiderstand::btnInfoClick()
{
    memMeldung->setVisible(!memMeldung->isVisible());
}

void TfrmManuellVorwiderstand::Timer1Timer()
{
    StatusBlinken(labStatus);
    if (m_laeuft)
        ++m_laufzaehler;
}

void TfrmManuellVorwiderstand::ShowMidiExecute()
{
    const Protokoll::Rahmen &r = verbindung().gesendet;
    labD0->setText(QString::number(r[0]));
    labD1->setText(QString::number(r[1]));
    labD2->setText(QString::number(r[2]));
}

// ---- Start and stop -------------------------------------------------------------------------

void TfrmManuellVorwiderstand::bedienelementeSperren(bool gesperrt)
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnSystemA, btnSystemB, btnSystemC, edtman[kH], edtman[kA], edtman[kG1],
                                                       rbnHhi, rbnHlo, rbnAhi, rbnAlo, rbnAhiErh, rbnG1hi, rbnG1lo, grdPin,
                                                       btnStart, btnHeizspannungNachregeln, btnStop, btnOK})
        w->setEnabled(!gesperrt);
}

void TfrmManuellVorwiderstand::ausUndStop()
{
    MidiSenden(63, 0);
    btnStopClick();
}

void TfrmManuellVorwiderstand::btnStartClick()
{
    TfrmHaupt *h = frmHaupt();
    if (!h)
        return;
    VerbindungsZustand &v = verbindung();
    UeberwachungsZustand &u = ueberwachung();
    SchaltZustand &s = schaltung();
    const GeraeteEinstellungen &g = geraet();
    const RoehrenDaten &r = roehre();
    // 1.
    m_stopZeileGeschrieben = 0;
    v.glaetten = 1;
    const bool externeHeizung = grdStatDatenAnzeigen->cell(1, 1).contains(QStringLiteral("ext.H."));
    // 2.
    if (m_laeuft)
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    m_laeuft = 1;
    u.messungLaeuft = 1;
    v.manuellZustand = 3;
    u.ueberspannungAktiv = 0;
    labStatus->setText(Meldungstext(355));
    labStatus->setStyleSheet(QStringLiteral("color: red;"));
    v.abbruchcode = 0;
    m_wache.beginnen();
    Timer1->start();
    m_laufzaehler = 0;
    bedienelementeSperren(true);
    // 3.
    v.aktiverErhoehungswert = 0.0;
    MidiSenden(63, 0);
    // 4: pins 1 to 8 by their roles, jack 10 to the G3 rail, jack 9 to the anode rail.
    s.manuelleBeschaltung = 1;
    s.beschaltetePins = 8;
    h->SockelBelegungSchaltenExecute();
    s.beschaltetePins = 10;
    s.manuelleBeschaltung = 0;
    MidiSenden(10, 4);
    MidiSenden(9, 32);
    // 5.
    meldung(Meldungstext(g.karteVersionG3 >= 6.0 ? 573 : 574));
    meldung(QString());
    if (externeHeizung)
        for (int pin = 1; pin <= 8; ++pin) {
            const QString rl = grdPin->cell(1, pin);
            if (rl == QLatin1String("F1") || rl == QLatin1String("F2"))
                meldung(Meldungstext(625) + (rl == QLatin1String("F1") ? QStringLiteral(" DC-, ") : QStringLiteral(" DC+, "))
                        + Meldungstext(142) + QString::number(pin));
        }
    if (grdPin->cell(1, 10) == QLatin1String("A"))
        meldung(Meldungstext(788));
    // 6: ranges and relays.
    MidiSenden(22, m_kanal[kH].BereichHoch);
    s.heizbereichHi = m_kanal[kH].BereichHoch;
    if (!zwoelfBit(kA))
        MidiSenden(24, m_kanal[kA].BereichHoch);
    if (!zwoelfBit(kG1))
        MidiSenden(23, m_kanal[kG1].BereichHoch);
    MidiSenden(16, 1);
    MidiSenden(17, 1);
    MidiSenden(18, 1);
    MidiSenden(29, 0);
    MidiSenden(25, 0);
    if (g.aErhoehungVorhanden != 0.0 && rbnAhiErh->isChecked()) {
        MidiSenden(40, 1);
        v.aktiverErhoehungswert = g.aErhoehungVorhanden;
    } else {
        MidiSenden(40, 0);
        v.aktiverErhoehungswert = 0.0;
    }
    // 7.
    if (!zwoelfBit(kH))
        s.letzterHeizwert8 = static_cast<unsigned char>(std::clamp(pot[kH]->value() - 1, 0, 255));
    for (int k = 0; k < 3; ++k)
        nachladen(k);
    v.einschwingZaehler[3] = g.nachladenG2;
    v.einschwingZaehler[4] = g.nachladenG3;
    s.heizbereichHi = rbnHlo->isChecked() ? 0 : 1;
    s.anodenbereichHi = rbnAlo->isChecked() ? 0 : 1;
    // 8.
    wertSenden(kG1, false);
    v.sollUg1 = -m_kanal[kG1].Sollwert;
    wertSenden(kA, false);
    v.sollUa = editWert(kA);
    btnStop->setEnabled(true);
    if (laufEnde())
        return;
    // 9: the heater ramp.
    const int p = pot[kH]->value();
    if (p > 1 && !externeHeizung) {
        stellungSetzen(kH, 1, true);
        const double w = SoftstartSchrittMs(r.ih, r.heizungMoeglich != 0, g.hSoftstartBisSollstrom, g.hSoftstartBisSekunden,
                                            g.hSoftstartDarueberSekunden);
        for (int i = 1; i <= 100; ++i) {
            if (!m_laeuft) {
                MidiSenden(63, 0);
                DatenUebernehmenExecute();
                return;
            }
            if (laufEnde())
                return;
            nachladen(kH);
            stellungSetzen(kH, p * i / 100, true);
            wertSenden(kH, false);
            WartenPraezise(w);
            if (laufEnde())
                return;
        }
        m_kanal[kH].Schieberstellung = pot[kH]->value();
    }
    if (v.abbruchcode == Abbruch::kTemperatur) {
        meldung(Meldungstext(612));
        return ausUndStop();
    }
    if (zwoelfBit(kH)) {
        s.regelungH = 0;
    } else {
        btnHeizspannungNachregeln->setChecked(true);
        s.regelungH = 1;
    }
    // 10.
    if (laufEnde())
        return;
    Timer200->start();
    WartenMs(300);
    if (laufEnde())
        return;
    if (v.abbruchcode == Abbruch::kTemperatur) {
        meldung(Meldungstext(612));
        return ausUndStop();
    }
    u.ueberspannungAktiv = 1;
    btnHeizspannungNachregeln->setEnabled(false);
    btnStop->setEnabled(true);
    btnOK->setEnabled(true);
    btnTestThyratron->setEnabled(true);
    for (int i = 0; i < 5; ++i)
        grdThyratron->setCell(1, i, QString());
}

void TfrmManuellVorwiderstand::Timer200Timer()
{
    Laufwache::Takt takt(m_wache);
    if (!takt.frei() || !m_laeuft)
        return;
    VerbindungsZustand &v = verbindung();
    SchaltZustand &s = schaltung();
    RoehrenDaten &r = roehre();
    const auto senden = [&](int k, bool aufrunden) {
        VorwiderstandKanal &c = m_kanal[k];
        c.GesendeteStellung = c.Schieberstellung;
        const bool ok = wertSenden(k, aufrunden);
        ShowMidiExecute();
        if (ok && c.GesendeteStellung == pot[k]->value())
            c.Geaendert = 0;
    };
    if (m_kanal[kH].Geaendert == 1) {
        s.heizbereichHi = rbnHlo->isChecked() ? 0 : 1;
        senden(kH, rbnHhi->isChecked() && version(kH) < 5.0);
        v.sollUh = editWert(kH);
    }
    if (m_laeuft && m_kanal[kA].Geaendert == 1) {
        r.ua = editWert(kA);
        s.anodenbereichHi = rbnAlo->isChecked() ? 0 : 1;
        senden(kA, !rbnAlo->isChecked() && version(kA) < 5.0);
        v.sollUa = editWert(kA);
    }
    if (m_laeuft && m_kanal[kG1].Geaendert == 1) {
        r.ug1 = editWert(kG1);
        senden(kG1, rbnG1hi->isChecked() && version(kG1) < 5.0);
        v.sollUg1 = -r.ug1;
    }
    if (!m_laeuft)
        return;
    const UeberwachungsZustand &u = ueberwachung();
    if (u.stoerungA == 1 || u.stoerungH == 1 || u.stoerungG2 == 1) {
        if (TfrmHaupt *h = frmHaupt())
            h->GeregeltAbschaltenExecute();
        return ausUndStop();
    }
    if (abbruchPruefen())
        ausUndStop();
}

void TfrmManuellVorwiderstand::stopZeilen()
{
    PruefUmgebung *u = umgebung();
    TfrmHaupt *h = frmHaupt();
    if (!u || !h)
        return;
    const VerbindungsZustand &v = verbindung();
    const QString memo = QStringLiteral("memDruckbemerkungen");
    const QString sys = QString::number(roehre().aktuellesSystem);
    if (grpThyratron->isVisibleTo(this)) {
        u->memoAnhaengen(memo, QStringLiteral("manuall mode: System ") + sys + QStringLiteral(", Thyratron:"));
        QStringList teile;
        for (int i = 0; i < 5; ++i)
            teile << grdThyratron->cell(0, i) + QStringLiteral(":") + grdThyratron->cell(1, i);
        u->memoAnhaengen(memo, teile.join(QStringLiteral(", ")));
        return;
    }
    QString g3Titel, g3Wert;
    if (ZeigerInstrument *m = instrument("vrmGitterspannungG3"))
        g3Titel = m->caption();
    if (auto *l = h->findChild<QLabel *>(QStringLiteral("labGitterspannungG3")))
        g3Wert = l->text();
    u->memoAnhaengen(memo, QStringLiteral("manual mode: System ") + sys + QStringLiteral(":"));
    u->memoAnhaengen(memo, QStringLiteral("Uh=") + edtman[kH]->text() + QStringLiteral("V, Ih=") + ZahlAllgemein(v.ih)
                               + QStringLiteral("mA, Ua=") + edtman[kA]->text() + QStringLiteral("V, Ia=") + ZahlAllgemein(v.ia)
                               + QStringLiteral("mA, Ug1=") + edtman[kG1]->text() + QStringLiteral("V, ") + g3Titel
                               + QStringLiteral("=") + g3Wert + QStringLiteral("V"));
}

void TfrmManuellVorwiderstand::btnStopClick()
{
    VerbindungsZustand &v = verbindung();
    UeberwachungsZustand &u = ueberwachung();
    SchaltZustand &s = schaltung();
    // 1.
    if (m_stopZeileGeschrieben == 0) {
        m_stopZeileGeschrieben = 1;
        stopZeilen();
    }
    // 2: off first, then the rest; the run and its timers end before any wait.
    m_wache.beenden(Laufwache::Grund::Stopp);
    const bool lief = m_laeuft != 0;
    m_laeuft = 0;
    u.messungLaeuft = 0;
    u.ueberspannungAktiv = 0;
    Timer200->stop();
    Timer1->stop();
    if (lief)
        MidiSenden(63, 0);
    WartenMs(300);
    s.regelungH = 0;
    btnHeizspannungNachregeln->setChecked(false);
    if (TfrmHaupt *h = frmHaupt())
        h->GeregeltAbschaltenExecute();
    MidiSenden(63, 0);
    v.manuellZustand = 1;
    // 3. A run that an error ended says why.
    if (m_wache.durchFehler()) {
        labStatus->setText(m_wache.grundText());
        labStatus->setStyleSheet(QStringLiteral("color: red;"));
    } else {
        labStatus->setText(Meldungstext(356));
        labStatus->setStyleSheet(QStringLiteral("color: black;"));
    }
    bedienelementeSperren(false);
    btnHeizspannungNachregeln->setEnabled(!zwoelfBit(kH));
    btnTestThyratron->setEnabled(false);
    v.sollUa = v.sollUg1 = v.sollUg2 = v.sollUg3 = 0.0;
    s.letzterHeizwert16 = 0;
}

// ---- Thyratron -------------------------------------------------------------------------------

void TfrmManuellVorwiderstand::btnTestThyratronClick()
{
    VerbindungsZustand &v = verbindung();
    if (!m_laeuft)
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    const auto abgebrochen = [&] { return laufEnde(); };
    // 1.
    m_stopZeileGeschrieben = 0;
    const QString g1Text = edtman[kG1]->text();
    const QString aText = edtman[kA]->text();
    btnTestThyratron->setEnabled(false);
    grdThyratron->setCell(1, kThUa, aText);
    QCoreApplication::processEvents();
    bool ende = false;
    // 2: the grid voltage less negative until the tube ignites.
    while (v.ia < kZuendstrom) {
        if (editWert(kG1) == 0.0)
            break;
        btnAbClick(kG1);
        WartenMs(100);
        if (abgebrochen()) {
            ende = true;
            break;
        }
        QCoreApplication::processEvents();
    }
    if (!ende) {
        // 3.
        WartenMs(2000);
        if (abgebrochen()) {
            ende = true;
        } else {
            grdThyratron->setCell(1, kThIa, ZahlAllgemein(Runden2(v.ia)));
            grdThyratron->setCell(1, kThUgZuend, ZahlAllgemein(editWert(kG1)));
            if (TfrmHaupt *h = frmHaupt())
                if (auto *l = h->findChild<QLabel *>(QStringLiteral("labGitterspannungG3")))
                    grdThyratron->setCell(1, kThUaBrenn, l->text());
            // 4: the blocking grid voltage again; the burning tube keeps burning.
            edtman[kG1]->setText(g1Text);
            edtmanG1Change();
        }
    }
    // 5: the anode lowered until the current has gone (only up to 300 V).
    const int a = static_cast<int>(std::trunc(TextNachDouble(aText)));
    if (!ende && a <= 300) {
        edtman[kA]->setText(QString::number(a / 4));
        edtmanAChange();
        while (v.ia > kZuendstrom) {
            if (editWert(kA) == 0.0)
                break;
            btnAbClick(kA);
            btnAbClick(kA);
            WartenMs(50);
            if (abgebrochen()) {
                ende = true;
                break;
            }
            QCoreApplication::processEvents();
        }
        if (!ende)
            grdThyratron->setCell(1, kThUaAus, edtman[kA]->text());
    }
    // 6.
    btnStopClick();
    systemWaehlen(m_system);
}
