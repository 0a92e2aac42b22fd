// The main window's live values: the 10 ms live-value timer with the supervision, the
// 100 ms settle countdowns, the 300 ms regulation with the traffic lights, and the
// naming and ranges of the instruments.
#include "tester/main/TfrmHaupt.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/led.h"
#include "platform/uhr.h"
#include "platform/zeigerinstrument.h"
#include "tester/main/TfrmValdrixErweiterteAnzeige.h"
#include "tester/ampel/ampel.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/special/TfrmManuell.h"
#include "tester/core/instrumente.h"
#include "tester/core/protokoll.h"
#include "tester/core/regelung.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/versorgungskarte.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Value labels beside the eight instruments, in their order.
const char *const kWertLabels[8] = {"labHeizspannung",         "labHeizstrom",         "labAnodenspannung",
                                    "labAnodenstrom",          "labSchirmgitterspannung", "labSchirmgitterstrom",
                                    "labGitterspannung",       "labGitterspannungG3"};

// Intervals (program ms) of the live-value timer and the settle countdowns.
constexpr int kLiveIntervallMs = 10;
constexpr int kEinschwingIntervallMs = 100;

// Truncates towards zero for the instruments' whole-number positions: 12.9 gives 12 and -0.7 gives
// 0. NaN and infinity give 0, since converting them to int is undefined.
int abgeschnitten(double x)
{
    return std::isfinite(x) ? static_cast<int>(std::trunc(x)) : 0;
}

// The object name matters: liveAnzeigeAufbauen fetches the controls by it later through
// steuerelement.
QLabel *neuesLabel(QWidget *eltern, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

LedAnzeige *neueLed(QWidget *eltern, const char *name, const QString &caption)
{
    auto *l = new LedAnzeige(eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setCaption(caption);
    return l;
}

} // namespace

namespace {

// Reading the text first keeps a control that already shows the right text from being set again at
// every tick.
template <typename T> void setzenWennAnders(T *w, const QString &text)
{
    if (w->text() != text)
        w->setText(text);
}

// The text of a value as its formatter gives it, formatted again only when the value or
// the separators the formatters read have changed since the last tick.
template <typename Wert> class Anzeigetext {
public:
    // The bit comparison lets a lasting NaN count as unchanged, which == would not, and treats
    // -0.0 and 0.0 as different. The formatter is not part of the comparison, so one object must
    // always be given an equivalent one. The returned reference points to the cached text, which
    // the next change overwrites.
    template <typename Formatierer> const QString &text(Wert wert, Formatierer formatieren)
    {
        const BibliothekZustand &b = bibliothek();
        if (!m_gueltig || std::memcmp(&wert, &m_wert, sizeof(Wert)) != 0 || b.dezimalTrenner != m_dezimal
            || b.tausenderTrenner != m_tausender) {
            m_text = formatieren(wert);
            m_wert = wert;
            m_dezimal = b.dezimalTrenner;
            m_tausender = b.tausenderTrenner;
            m_gueltig = true;
        }
        return m_text;
    }

private:
    // Makes the first call format even a 0, which would otherwise match the initial m_wert.
    bool m_gueltig = false;
    Wert m_wert{};
    QChar m_dezimal, m_tausender;
    QString m_text;
};

// Gives QString::number a single signature, since the overloaded function cannot be passed as a
// formatter by its name.
QString alsZahl(int wert)
{
    return QString::number(wert);
}

} // namespace

// Looked up once: the tick runs every 10 ms and the regulation every 300 ms.
struct LiveSteuerelemente : QObject {
    using QObject::QObject;
    LedAnzeige *ledIn = nullptr, *ledOut = nullptr, *ledDurchgang = nullptr, *ledStromueberwachung = nullptr;
    LedAnzeige *ledStoerung[3] = {};
    LedAnzeige *ledNachregeln[3] = {}; // heater, anode, G2
    QLabel *wert[8] = {};
    QLabel *masseinheit = nullptr, *fehleranzahl = nullptr, *adG2 = nullptr, *adA = nullptr;
    QWidget *temperaturAnzeige[3] = {};
    // Set at the first temperature other than 0 and not taken back, so the display stays once it
    // has appeared.
    bool temperaturSichtbar = false;
    // Starts at -1, which is neither 0 nor 1, so the first tick that finds the relay window sets
    // its button in either case.
    int durchgangRot = -1;
    // The texts last shown: a value at rest is not formatted again at every tick.
    Anzeigetext<double> wertText[8], temperaturText;
    Anzeigetext<double> erweitertText[4], iaProzentText; // the extended display: Ik, Pa, Pg2, Ph; Ia %
    Anzeigetext<int> adG2Text, adAText, fehleranzahlText;
    // Turns null when the window is deleted, and the next tick then looks it up again.
    QPointer<TfrmValdrixErweiterteAnzeige> erweitert; // the extended display's window
};

// Builds the live display in three steps that have to keep their order: the controls with their
// object names, the lookup of these into m_live, and the timers, which are created but not
// started. The group box grpMesswerte must already exist and carry a QGridLayout.
void TfrmHaupt::liveAnzeigeAufbauen()
{
    auto *messwerte = findChild<QGroupBox *>(QStringLiteral("grpMesswerte"));
    auto *mg = static_cast<QGridLayout *>(messwerte->layout());
    // Each instrument over its value label; heater, anode and G2 also carry their fault
    // and regulation LEDs.
    const char *stoerung[8] = {"ledStrombegrenzungH", nullptr, "ledStrombegrenzungA", nullptr,
                               "ledStrombegrenzungG2", nullptr, nullptr, nullptr};
    const char *nachregeln[8] = {"ledHeizspannungNachregeln", nullptr, "ledAnodenspannungNachregeln", nullptr,
                                 "ledG2SpannungNachregeln", nullptr, nullptr, nullptr};
    for (int i = 0; i < 8 && i < instrumente.size(); ++i) {
        mg->removeWidget(instrumente[i]);
        // Four instruments stand side by side, and each line of them takes three grid rows:
        // instrument 6 gets row (6 / 4) * 3 = 3 and column 2, its label row 4 and its LEDs row 5.
        // The rows added below therefore start at 6.
        const int zeile = (i / 4) * 3;
        mg->addWidget(instrumente[i], zeile, i % 4);
        auto *wert = neuesLabel(messwerte, kWertLabels[i], QStringLiteral("0"));
        wert->setAlignment(Qt::AlignCenter);
        mg->addWidget(wert, zeile + 1, i % 4);
        auto *leds = new QHBoxLayout;
        if (stoerung[i])
            leds->addWidget(neueLed(messwerte, stoerung[i], QString()));
        if (nachregeln[i])
            leds->addWidget(neueLed(messwerte, nachregeln[i], QStringLiteral("nachregeln")));
        mg->addLayout(leds, zeile + 2, i % 4);
    }

    auto *zeile = new QHBoxLayout;
    zeile->addWidget(neueLed(messwerte, "ledMidiIn", QStringLiteral("Data In")));
    zeile->addWidget(neueLed(messwerte, "ledMidiOut", QStringLiteral("Data Out")));
    zeile->addWidget(neueLed(messwerte, "ledDurchgangspruefung", QStringLiteral("Durchgangsprüfer")));
    zeile->addWidget(neueLed(messwerte, "ledStromueberwachung", QStringLiteral("Stromüberwachung")));
    auto *kk = neuesLabel(messwerte, "labKKTemp", QStringLiteral("Kühlkörpertemperatur:"));
    edtTemperatur = new QLineEdit(messwerte);
    edtTemperatur->setObjectName(QStringLiteral("edtTemperatur"));
    edtTemperatur->setReadOnly(true);
    edtTemperatur->setMaximumWidth(50);
    auto *grad = neuesLabel(messwerte, "labGradC", QStringLiteral("°C"));
    zeile->addStretch();
    mg->addLayout(zeile, 6, 0, 1, 4);
    // The heat-sink temperature and the regulation choice in a row of their own, so the
    // lamps keep their whole captions.
    zeile = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(kk), static_cast<QWidget *>(edtTemperatur), static_cast<QWidget *>(grad)}) {
        w->hide();
        zeile->addWidget(w);
    }
    zeile->addWidget(neuesLabel(messwerte, "labHVMeterMasseinheit"));
    rbnSpannungsregelung = new QRadioButton(QStringLiteral("Spannungsregelung"), messwerte);
    rbnSpannungsregelung->setObjectName(QStringLiteral("rbnSpannungsregelung"));
    rbnSpannungsregelung->setChecked(true);
    rbnStromregelung = new QRadioButton(QStringLiteral("Stromregelung"), messwerte);
    rbnStromregelung->setObjectName(QStringLiteral("rbnStromregelung"));
    // One connection is enough: the two buttons share a parent and exclude each other, so choosing
    // Spannungsregelung unchecks this one and calls the slot with false.
    connect(rbnStromregelung, &QRadioButton::toggled, this, [](bool an) { StromregelungSetzen(an); });
    zeile->addWidget(rbnSpannungsregelung);
    zeile->addWidget(rbnStromregelung);
    zeile->addStretch();
    mg->addLayout(zeile, 7, 0, 1, 4);

    // The hidden test panel with the link diagnostics.
    auto *test = new QWidget(messwerte);
    test->setObjectName(QStringLiteral("panTestHaupt"));
    auto *tl = new QHBoxLayout(test);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(neuesLabel(test, "labmidifehleranzahl", QStringLiteral("0")));
    tl->addWidget(neuesLabel(test, "labADWandlerWertG2", QStringLiteral("0")));
    tl->addWidget(neuesLabel(test, "labADWandlerWertA", QStringLiteral("0")));
    test->hide();
    mg->addWidget(test, 8, 0, 1, 4);

    // Timer1Takt and Timer2Timer use m_live without a null test, so this must have run before
    // TimerEinschalten.
    m_live = new LiveSteuerelemente(this);
    m_live->ledIn = steuerelement<LedAnzeige>("ledMidiIn");
    m_live->ledOut = steuerelement<LedAnzeige>("ledMidiOut");
    m_live->ledDurchgang = steuerelement<LedAnzeige>("ledDurchgangspruefung");
    m_live->ledStromueberwachung = steuerelement<LedAnzeige>("ledStromueberwachung");
    m_live->ledStoerung[0] = steuerelement<LedAnzeige>("ledStrombegrenzungH");
    m_live->ledStoerung[1] = steuerelement<LedAnzeige>("ledStrombegrenzungA");
    m_live->ledStoerung[2] = steuerelement<LedAnzeige>("ledStrombegrenzungG2");
    m_live->ledNachregeln[0] = steuerelement<LedAnzeige>("ledHeizspannungNachregeln");
    m_live->ledNachregeln[1] = steuerelement<LedAnzeige>("ledAnodenspannungNachregeln");
    m_live->ledNachregeln[2] = steuerelement<LedAnzeige>("ledG2SpannungNachregeln");
    for (int i = 0; i < 8; ++i)
        m_live->wert[i] = steuerelement<QLabel>(kWertLabels[i]);
    m_live->masseinheit = steuerelement<QLabel>("labHVMeterMasseinheit");
    m_live->fehleranzahl = steuerelement<QLabel>("labmidifehleranzahl");
    m_live->adG2 = steuerelement<QLabel>("labADWandlerWertG2");
    m_live->adA = steuerelement<QLabel>("labADWandlerWertA");
    m_live->temperaturAnzeige[0] = edtTemperatur;
    m_live->temperaturAnzeige[1] = grad;
    m_live->temperaturAnzeige[2] = kk;

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kLiveIntervallMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmHaupt::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kRegelIntervallMs);
    connect(Timer2, &QTimer::timeout, this, &TfrmHaupt::Timer2Timer);
    tmrMausGlobal = new QTimer(this);
    tmrMausGlobal->setObjectName(QStringLiteral("tmrMausGlobal"));
    tmrMausGlobal->setInterval(kEinschwingIntervallMs);
    connect(tmrMausGlobal, &QTimer::timeout, this, &TfrmHaupt::tmrMausGlobalTimer);
}

void TfrmHaupt::TimerEinschalten()
{
    // The intervals run on the program clock (tests speed it up), as every wait does.
    const std::pair<QTimer *, int> timer[] = {{Timer1, kLiveIntervallMs}, {Timer2, kRegelIntervallMs},
                                              {tmrMausGlobal, kEinschwingIntervallMs}};
    // The real interval is rounded and is at least 1 ms. With a clock a hundred times faster, 10
    // ms become 0.1, which rounds to 0, and a QTimer at 0 would fire at each pass of the event
    // loop.
    for (const auto &[t, ms] : timer)
        t->start(std::max(1, static_cast<int>(std::lround(Uhr::echteMs(ms)))));
}

// A fan command already posted by luefterSenden still goes out, as it does not depend on these
// timers.
void TfrmHaupt::TimerAusschalten()
{
    Timer1->stop();
    Timer2->stop();
    tmrMausGlobal->stop();
}

void TfrmHaupt::luefterSenden(int wert)
{
    // Posted, so that the live values and the supervision keep running while the
    // command waits for its echo (a timer is not entered again while its slot waits).
    QTimer::singleShot(0, this, [wert] { MidiSenden(Protokoll::kLuefter, wert); });
}

void TfrmHaupt::Timer1Timer()
{
    const VerbindungsZustand &v = verbindung();
    // While a receive lock is set the whole tick is left out, with display, temperature check and
    // supervision.
    if (v.empfangsSperreEnde || v.empfangsSperreStart)
        return;
    // A failing tick ends there; the next one starts afresh.
    try {
        Timer1Takt();
    } catch (...) {
        // Exceptions must not leave a slot and enter Qt's event loop, so they end here and become
        // a message line.
        MeldungStilFehler();
        Meldung(QStringLiteral("Exception TfrmHaupt::Timer1Timer"));
    }
}

// One pass of the live display. Values are brought in first (simulated in test mode), then shown,
// and the fault LEDs come after the supervision so that they show its result from the same tick.
void TfrmHaupt::Timer1Takt()
{
    const VerbindungsZustand &v = verbindung();
    UeberwachungsZustand &u = ueberwachung();
    const UeberwachungsAusgabe ausgabe = [this](bool fehler, const QString &zeile) {
        if (fehler)
            MeldungStilFehler();
        Meldung(zeile);
    };
    // In test mode the measured values come from the simulation: from rows 23 to 25 of the current
    // system's column while a measurement runs, otherwise zeros.
    if (v.testmodus) {
        if (u.messungLaeuft == 1) {
            const int s = roehre().aktuellesSystem;
            MesswerteSimulieren(TextNachDouble(grdRoehrenDaten->cell(s, 23)),
                                TextNachDouble(grdRoehrenDaten->cell(s, 24)),
                                TextNachDouble(grdRoehrenDaten->cell(s, 25)));
        } else {
            MesswerteSimuliertNullen();
        }
        TemperaturSimulieren();
    }
    if (!v.geraetetext.isEmpty()) {
        const QString text = GeraetetextAbholen();
        // The tester's text arrives character by character: written where the last ended.
        QTextCursor c(memMeldungen->document());
        // This cursor is separate from the one in the text field, so the user's position and
        // selection are not moved.
        c.movePosition(QTextCursor::End);
        c.insertText(text);
    }
    if (!v.geraeteMeldung.isEmpty()) {
        const QString text = GeraeteMeldungAbholen();
        MeldungStilFehler();
        Meldung(text);
    }
    LiveSteuerelemente &l = *m_live;
    // Activity only switches these LEDs on; the counter at the end of the method switches them
    // off.
    if (SendeAktivitaetAbholen())
        l.ledOut->setActive(true);
    if (EmpfangsAktivitaetAbholen())
        l.ledIn->setActive(true);
    l.ledDurchgang->setActive(v.durchgangsbyte != 0);
    const int rot = v.durchgangsbyte != 0 ? 1 : 0;
    // The relay window's button follows when its controls are built.
    if (rot != l.durchgangRot)
        if (QWidget *relais = FensterObjekt(QStringLiteral("TfrmRelaisSenden"))) {
            NachAufbau(relais, [relais, rot] {
                if (auto *durchgang = relais->findChild<QAbstractButton *>(QStringLiteral("btnDurchgang")))
                    durchgang->setStyleSheet(rot ? QStringLiteral("background-color: red") : QString());
            });
            // Noted only when the window exists. Without it the two values still differ at the
            // next tick, and the lookup is repeated until the window is there.
            l.durchgangRot = rot;
        }
    setzenWennAnders(l.adG2, l.adG2Text.text(v.rohIg2, alsZahl));
    setzenWennAnders(l.adA, l.adAText.text(v.rohIa, alsZahl));

    // ug1 is held without its sign and shown negative: 12.5 appears as -12.5, while the needle
    // below gets +12. ug3 takes its sign from g3Positiv.
    const double werte[8] = {v.uh, v.ih, v.ua, v.ia, v.ug2, v.ig2, -v.ug1, v.g3Positiv ? v.ug3 : -v.ug3};
    // Digits for each label. Each wertText[i] always gets the same entry, as its cache would not
    // notice another one.
    const int stellen[8] = {2, 2, 2, 3, 1, 3, 3, 1};
    for (int i = 0; i < 8; ++i)
        setzenWennAnders(l.wert[i], l.wertText[i].text(werte[i], [&](double w) { return ZahlGruppiert(w, stellen[i]); }));
    // The heater voltage scale is fixed here; InstrumenteBereicheExecute starts at index 1 and
    // leaves it out.
    if (instrumente[0]->maxValue() != 120)
        instrumente[0]->setMaxValue(120);
    setzenWennAnders(l.masseinheit, QStringLiteral("V"));
    const double zeiger[8] = {v.uh, v.ih, v.ua, v.ia, v.ug2, v.ig2, v.ug1, v.ug3};
    for (int i = 0; i < 8; ++i)
        instrumente[i]->setPosition(abgeschnitten(zeiger[i]));

    setzenWennAnders(edtTemperatur, l.temperaturText.text(v.temperatur, ZahlAllgemein));
    if (v.temperatur != 0.0 && !l.temperaturSichtbar) {
        for (QWidget *w : l.temperaturAnzeige)
            w->setVisible(true);
        l.temperaturSichtbar = true;
    }

    // A negative result means that there is nothing to send to the fan.
    const int luefter = TemperaturPruefen();
    if (luefter >= 0)
        luefterSenden(luefter);

    if (geraet().erweiterteAnzeige == 1) {
        // Looked up once, without building it: a window that shows has been built.
        if (!l.erweitert)
            l.erweitert = qobject_cast<TfrmValdrixErweiterteAnzeige *>(
                FensterObjekt(QStringLiteral("TfrmValdrixErweiterteAnzeige")));
        if (TfrmValdrixErweiterteAnzeige *e = l.erweitert; e && e->isVisible()) {
            const ErweiterteWerte w = ErweiterteWerteBerechnen();
            const QColor farbe = w.iaProzentAktiv ? QColor(254, 252, 216) : QColor(128, 128, 128);
            if (e->vrIaProzent->farbe() != farbe)
                e->vrIaProzent->setFarbe(farbe);
            auto zweiStellen = [](double x) { return ZahlGruppiert(x, 2); };
            if (w.iaProzentAktiv) {
                e->vrIaProzent->setPosition(abgeschnitten(w.iaProzent));
                // Rounded before the cache sees it, so 57.1 and 57.3 are one value and the text is
                // not formatted again between them.
                setzenWennAnders(e->labIaProzent, l.iaProzentText.text(Runden0(w.iaProzent), ZahlAllgemein));
            } else {
                e->vrIaProzent->setPosition(0);
                // The cache is passed over here. The switch back to active still works, because
                // setzenWennAnders compares with the text the label really shows, not with the
                // cached one.
                setzenWennAnders(e->labIaProzent, QStringLiteral("0"));
            }
            // Positions are whole numbers, so the needle counts hundredths: 1.5 gives 150. Pa and
            // Pg2 work alike.
            e->vrmIk->setPosition(abgeschnitten(w.ik * 100.0));
            setzenWennAnders(e->labIk, l.erweitertText[0].text(w.ik, zweiStellen));
            e->vrmPa->setPosition(abgeschnitten(w.pa * 100.0));
            setzenWennAnders(e->labPa, l.erweitertText[1].text(w.pa, zweiStellen));
            e->vrmPg2->setPosition(abgeschnitten(w.pg2 * 100.0));
            setzenWennAnders(e->labPg2, l.erweitertText[2].text(w.pg2, zweiStellen));
            // This needle counts tenths and takes the product directly: 6.3 * 0.3 = 1.89 gives
            // 18.9 and position 18. The label shows w.ph.
            e->vrmPh->setPosition(abgeschnitten(v.uh * v.ih * 10.0));
            setzenWennAnders(e->labPh, l.erweitertText[3].text(w.ph, zweiStellen));
        }
    }

    if (!v.testmodus)
        VersorgungUeberwachen(ausgabe);

    l.ledStoerung[0]->setActive(u.stoerungH == 1);
    l.ledStoerung[1]->setActive(u.stoerungA == 1);
    l.ledStoerung[2]->setActive(u.stoerungG2 == 1);
    l.ledStromueberwachung->setActive(u.ledStromueberwachung == 1);
    setzenWennAnders(l.fehleranzahl, l.fehleranzahlText.text(v.wiederholungenGesamt, alsZahl));

    // One counter serves both LEDs and runs on regardless of activity: at every 25th tick, about
    // 250 program ms, both go out, and new activity lights them again. How long a single flash
    // lasts thus depends on where in the cycle it began.
    if (++u.ledTakt >= 25) {
        u.ledTakt = 0;
        l.ledIn->setActive(false);
        l.ledOut->setActive(false);
    }
}

void TfrmHaupt::tmrMausGlobalTimer()
{
    // There is no check of the receive locks, unlike in the other two timers, so the countdowns go
    // on while a lock is set.
    EinschwingZaehlerTakt();
}

void TfrmHaupt::Timer2Timer()
{
    const VerbindungsZustand &v = verbindung();
    if (v.empfangsSperreEnde || v.empfangsSperreStart)
        return;
    try {
        // The error flag is ignored here, so each line is written in the current message style.
        RegelungTakt([this](bool, const QString &zeile) { Meldung(zeile); });
        const RegelZustand &r = regelung();
        m_live->ledNachregeln[0]->setActive(r.ledHeizung);
        // For a twelve-bit card the anode LED is not driven, and likewise the G2 LED below;
        // InstrumenteBereicheExecute can hide both.
        if (!Versorgungskarte::IstZwoelfBit(geraet().karteVersionA))
            m_live->ledNachregeln[1]->setActive(r.ledAnode);
        if (!Versorgungskarte::IstZwoelfBit(geraet().karteVersionG2))
            m_live->ledNachregeln[2]->setActive(r.ledG2);
        // Asked again because the lock may have been set while RegelungTakt ran; the colouring
        // then waits for a later tick.
        if (verbindung().empfangsSperreEnde)
            return;
        StatischeErgebnisseAmpel();
    } catch (...) {
        Meldung(QStringLiteral("Exception TfrmHaupt::Timer2Timer"));
    }
}

void TfrmHaupt::StatischeErgebnisseAmpel()
{
    StatischeErgebnisseFaerben(*grdEmission, *grdRoehrenDaten, [this](int spalte, int zeile, Ampel a) {
        grdEmission->setCellColor(spalte, zeile, AmpelFarbe(a));
    });
}

void TfrmHaupt::InstrumenteBezeichnenExecute()
{
    auto *schienen = findChild<GridWidget *>(QStringLiteral("grdNameSchiene"));
    if (!schienen)
        return;
    const InstrumentenNamen n = InstrumenteBenennen(*schienen);
    for (int i = 0; i < 8 && i < instrumente.size(); ++i) {
        instrumente[i]->setCaption(n.instrument[i].caption);
        instrumente[i]->setFarbe(n.instrument[i].aktiv ? QColor(254, 252, 216) : QColor(128, 128, 128));
    }
    if (auto *manuell = qobject_cast<TfrmManuell *>(FensterObjekt(QStringLiteral("TfrmManuell"))))
        manuell->elektrodenBeschriften(n);
    if (TfrmValdrixErweiterteAnzeige *e = frmErweiterteAnzeige()) {
        // The bands are computed from the present maximum, so a later change of it calls for this
        // method again.
        const double m = e->vrIaProzent->maxValue();
        e->vrIaProzent->setBaender({{IaProzentBand1(m), QColor(255, 0, 0)}, {IaProzentBand2(m), QColor(228, 214, 27)}},
                                   QColor(91, 189, 26));
    }
}

void TfrmHaupt::InstrumenteBereicheExecute()
{
    const InstrumentenMaxima m = InstrumenteBereicheBerechnen();
    for (int i = 1; i < 8 && i < instrumente.size(); ++i)
        instrumente[i]->setMaxValue(m.maximum[i]);
    // This method only hides the two LEDs; a later call with the flag off does not bring them
    // back.
    if (m.anodeNachregelnVerbergen)
        steuerelement<QWidget>("ledAnodenspannungNachregeln")->hide();
    if (m.g2NachregelnVerbergen)
        steuerelement<QWidget>("ledG2SpannungNachregeln")->hide();
}
