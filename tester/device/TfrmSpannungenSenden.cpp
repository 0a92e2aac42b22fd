/*
 * Puts a chosen D/A value on one supply rail so that the hardware can be measured and calibrated.
 * The dialog holds the controls, while SpannungenSendenLauf holds the run: user actions call the
 * run, and its signals bring rail, range, value and messages back to the controls. The calibration
 * values live in geraet().kalibrierung and are mirrored in three grids, which must be filled from
 * there before they may be written back. Two automatic searches measure such values and enter them
 * in the grids. Closing goes through done() and the run's close sequence, at whose end the grids
 * are taken over and saved.
 */
#include "tester/device/TfrmSpannungenSenden.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "platform/gridwidget.h"
#include "platform/netztaste.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/zeigerinstrument.h"
#include "tester/device/kalibrierdaten.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/device/spannungensenden.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/protokoll.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"

#include <QCheckBox>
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

// The calibration grids' rows.
const QList<KalibrierZeile> &kUnten = KalibrierZeilenUnten();
// The row order of this list and the next must match ObenZeile and CutZeile, because the searches
// address cells by those numbers.
const QList<KalibrierZeile> &kOben = KalibrierZeilenOben();
const QList<KalibrierZeile> &kCut = KalibrierZeilenCut();
// Rows of the cut-off grid the searches write.
enum CutZeile { kCutUhLo, kCutUhHi, kCutUaLo, kCutUaHi, kCutUg1Lo, kCutUg1Hi, kCutUg2, kCutUg3, kCutIh, kCutIa, kCutIg2 };
enum ObenZeile { kObenIaLo, kObenIaHi, kObenIg2 };

const QList<KalibrierZeile> &zeilenVon(const GridWidget *g, const GridWidget *unten, const GridWidget *oben)
{
    // Whatever is neither of the first two grids counts as the cut-off grid, so callers may pass
    // just the three calibration grids.
    return g == unten ? kUnten : g == oben ? kOben : kCut;
}

void farbeSetzen(QLabel *l, const QColor &farbe)
{
    // Changes a copy of the label's own palette, so its other colours are kept.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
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

} // namespace

TfrmSpannungenSenden::TfrmSpannungenSenden(QWidget *parent) : QDialog(parent)
{
    // Must exist before the controls are built, since fensterBauen connects to its signals. Timer1
    // is the run's own timer under a second name, not another timer.
    m_lauf = new SpannungenSendenLauf(this);
    Timer1 = m_lauf->zeitgeber();
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmSpannungenSenden::assistentSchliessen()
{
    if (QWidget *a = FensterVon(QStringLiteral("TfrmAbgleichassistent")))
        a->close();
}

// Builds all controls first and connects the run's signals and most handlers at the end, so that
// setting the initial states does not reach the run.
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
        // The index i serves three purposes: the entry in SchienenWahlen, the radio button in rbn
        // and the rail number given to schieneWaehlen. FormActivate relies on this when it uses
        // kAnodeLo or kG1Hi as an index into rbn.
        const SchienenWahl &w = SchienenWahlen()[static_cast<std::size_t>(i)];
        rbn[i] = new QRadioButton(QString::fromUtf8(w.beschriftung), schienen);
        rbn[i]->setObjectName(QString::fromLatin1(w.radio));
        sl->addWidget(rbn[i]);
        // Uses clicked, which setChecked does not emit. When the run reports a rail through
        // schieneGeaendert, the button follows without choosing the rail a second time.
        connect(rbn[i], &QRadioButton::clicked, this, [this, i] { m_lauf->schieneWaehlen(i, true); });
    }
    rbn[0]->setChecked(true);
    chk600VmitG3Messen = new QCheckBox(QStringLiteral("Ua mit G3 Karte messen"), schienen);
    chk600VmitG3Messen->setObjectName(QStringLiteral("chk600VmitG3Messen"));
    sl->addWidget(chk600VmitG3Messen);
    connect(chk600VmitG3Messen, &QCheckBox::clicked, this, [this](bool an) {
        // The setting is changed first and the rail switched again afterwards, so that the rail
        // already chosen picks up the new way of measuring.
        m_lauf->g3MessenSetzen(an, false);
        rbn1Click();
    });
    sl->addStretch();
    mitte->addWidget(schienen);

    // Middle: the D/A value and the voltage.
    auto *wert = new QGroupBox(QStringLiteral("DA-Wert:"), this);
    wert->setObjectName(QStringLiteral("grpWert"));
    auto *wl = new QGridLayout(wert);
    SchiebePoti = new QSlider(Qt::Horizontal, wert);
    SchiebePoti->setObjectName(QStringLiteral("SchiebePoti"));
    // Just a starting range; bereichZeigen and wertZeigen set the maximum from the run, which can
    // go up to 4095 on a 12-bit card.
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
    // Two characters limit the field to values from -9 to 99, and a longer text set by the program
    // is cut as well.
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
    // Makes one grid with captions in column 0 and values in column 1, one row per entry of the
    // list. The name also serves, with "lab" in front, as the object name of the heading.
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
        // Connected after the captions are written, so filling them starts no write-back. A later
        // edit of one cell copies all three grids.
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
    // Both searches show it while they run, and sucheBeenden hides it again.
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
    // FormActivate shows it when the G1 card is a 12-bit one.
    btnAbgleichassistent->hide();
    unten->addWidget(btnAbgleichassistent);
    btnOK = BenannterKnopf(this, "btnOK", "&OK");
    unten->addWidget(btnOK);
    spalte->addLayout(unten);

    // The run's state on the controls.
    SpannungenSendenLauf *l = m_lauf;
    connect(l, &SpannungenSendenLauf::schieneGeaendert, this, [this](int wahl) { rbn[wahl]->setChecked(true); });
    connect(l, &SpannungenSendenLauf::g3MessenGeaendert, chk600VmitG3Messen, &QCheckBox::setChecked);
    connect(l, &SpannungenSendenLauf::bereichGeaendert, this, &TfrmSpannungenSenden::bereichZeigen);
    connect(l, &SpannungenSendenLauf::wertGeaendert, this, &TfrmSpannungenSenden::wertZeigen);
    connect(l, &SpannungenSendenLauf::meldung, labMeldung, &QLabel::setText);
    connect(l, &SpannungenSendenLauf::gesendet, this, &TfrmSpannungenSenden::MidiShowExecute);
    connect(l, &SpannungenSendenLauf::kalibrierwerteGeaendert, this, &TfrmSpannungenSenden::global_KalibrierwerteExecute);
    // Hidden as a plain widget, so that a modal session of the dialog goes on.
    connect(l, &SpannungenSendenLauf::sichtbarGeaendert, this, [this](bool sichtbar) { QWidget::setVisible(sichtbar); });
    // reject() leads to done(), so a close asked for by the run takes the same path as one by the
    // operator.
    connect(l, &SpannungenSendenLauf::fensterSchliessen, this, &QDialog::reject);
    connect(l, &SpannungenSendenLauf::abgleichassistentSchliessen, this, &TfrmSpannungenSenden::assistentSchliessen);
    // The last step of closing. The grids must be copied into the calibration data before the file
    // is written, or the last edits would be missing from it.
    connect(l, &SpannungenSendenLauf::geschlossen, this, [this] {
        const VerbindungsZustand &v = verbindung();
        Kalibrierwerte_globalExecute();
        KalibrierdatenSpeichern();
        // From here on the grids no longer count as the source of the calibration until
        // FormActivate has filled them anew.
        m_rasterGefuellt = false;
        // The display that FormActivate hid returns when its setting is on and neither receive
        // lock is set.
        if (geraet().erweiterteAnzeige && !v.empfangsSperreStart && !v.empfangsSperreEnde)
            erweiterteAnzeigeZeigen(true);
        assistentSchliessen();
    });
    // valueChanged fires for changes by the program too, so code that sets the slider must block
    // its signals, as bereichZeigen and wertZeigen do.
    connect(SchiebePoti, &QSlider::valueChanged, this, &TfrmSpannungenSenden::SchiebePotiChange);
    // editingFinished comes with Enter or on leaving the field, so half-typed numbers are not
    // sent: typing 120 does not send 1 and 12 on the way.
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

void TfrmSpannungenSenden::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The run can hide and show the window while it is active, through sichtbarGeaendert. Without
    // the test for aktiv() such a return would open the run a second time.
    if (!e->spontaneous() && !m_lauf->aktiv())
        FormActivate();
}

void TfrmSpannungenSenden::FormActivate()
{
    const GeraeteEinstellungen &g = geraet();
    erweiterteAnzeigeZeigen(false);
    // On this early return m_rasterGefuellt stays false, so the closing step does not read
    // unfilled cells as zeros into the calibration.
    if (!m_lauf->oeffnen())
        return; // closed meanwhile
    m_rasterGefuellt = true;
    global_KalibrierwerteExecute();
    // With a 12-bit card the Lo choice disappears and the Hi button alone stands for the rail; for
    // G1 its caption is therefore shortened below.
    rbn[kAnodeLo]->setVisible(!Versorgungskarte::IstZwoelfBit(g.karteVersionA));
    rbn[kG1Lo]->setVisible(!Versorgungskarte::IstZwoelfBit(g.karteVersionG1));
    chk600VmitG3Messen->setVisible(g.karteVersionG3 >= 6.0);
    const bool g1Zwoelf = Versorgungskarte::IstZwoelfBit(g.karteVersionG1);
    rbn[kG1Hi]->setText(g1Zwoelf ? QStringLiteral("G1") : QStringLiteral("G1 Hi"));
    btnAbgleichassistent->setVisible(g1Zwoelf);
    panMididaten->setVisible(haupt().testPanels != 0);
}

// Switches the current rail again without changing the choice, for settings that act when a rail
// is switched.
void TfrmSpannungenSenden::rbn1Click()
{
    m_lauf->schieneNeuSchalten();
}

void TfrmSpannungenSenden::bereichZeigen()
{
    const SpannungSendenZustand &z = geraet().spannungSenden;
    // 4095 is the highest value of a 12-bit converter (2^12 - 1), and here it is the mark of a
    // 12-bit card.
    const bool zwoelf = z.daMaximum == 4095;
    {
        // Lowering the maximum can move the slider: at 3000, a new maximum of 255 pulls it down to
        // 255. Unblocked, that would emit valueChanged and send a value nobody chose.
        const QSignalBlocker sperre(SchiebePoti);
        SchiebePoti->setMaximum(m_lauf->daMaximum());
    }
    labMaxSpannung->setText(ZahlAllgemein(z.maximum));
    labMin1->setVisible(z.vorzeichen < 0.0);
    labDAStufen->setText(Meldungstext(593) + QString::number(z.daMaximum));
    for (QWidget *c : {static_cast<QWidget *>(labOffset), static_cast<QWidget *>(edtOffset),
                       static_cast<QWidget *>(btnSaveOffset), static_cast<QWidget *>(btnSpeichereOffsetAusEdit)})
        c->setVisible(zwoelf);
    // The decimals are dropped, not rounded: an offset of 12.7 appears as 12.
    if (zwoelf)
        edtOffset->setText(QString::number(static_cast<int>(std::trunc(z.daOffset))));
    // In these calls true stands for the upper calibration point and false for the lower one.
    labAbHiDA->setText(m_lauf->abgleichpunktDa(true));
    labAbLoDA->setText(m_lauf->abgleichpunktDa(false));
    labAbHi->setText(m_lauf->abgleichpunktText(true));
    labAbLo->setText(m_lauf->abgleichpunktText(false));
}

void TfrmSpannungenSenden::wertZeigen()
{
    const SpannungSendenZustand &z = geraet().spannungSenden;
    const int position = m_lauf->wert();
    {
        const QSignalBlocker sperre(SchiebePoti);
        // The maximum has to be set before the value, otherwise the slider would cut a value such
        // as 3000 down to an old limit of 255.
        SchiebePoti->setMaximum(m_lauf->daMaximum());
        SchiebePoti->setValue(position);
    }
    edtAktuellerWert->setText(QString::number(position));
    const double angezeigt = m_lauf->angezeigt();
    if (z.daMaximum == 4095) {
        // The offset can be taken from the slider up to and including position 300; from 301 the
        // button is disabled.
        btnSaveOffset->setEnabled(position <= 300);
        // Compares magnitudes, so one test serves positive and negative rails: with a maximum of
        // 50, both 51 and -51 are too high.
        const bool zuHoch = std::fabs(angezeigt) > std::fabs(z.maximum);
        // On a negative rail a reading of 0.2 has the wrong sign, on a positive one -0.2. Exactly
        // zero counts as right on both.
        const bool falschesVorzeichen = z.vorzeichen < 0.0 ? angezeigt > 0.0 : angezeigt < 0.0;
        farbeSetzen(labAktuelleSpannung, zuHoch || falschesVorzeichen ? Qt::red : Qt::darkGreen);
        farbeSetzen(labMaxSpannung, zuHoch ? Qt::red : Qt::black);
    }
    labAktuelleSpannung->setText(m_lauf->spannungText());
}

void TfrmSpannungenSenden::SchiebePotiChange()
{
    // Passes the position on and nothing more; the number field and the voltage follow through
    // wertZeigen when the run reports the new value.
    m_lauf->wertSetzen(SchiebePoti->value());
}

void TfrmSpannungenSenden::edtAktuellerWertChange()
{
    // The text goes to the run as typed; reading and checking it is not done here.
    m_lauf->wertEingeben(edtAktuellerWert->text());
}

void TfrmSpannungenSenden::btnAbgleichObenClick()
{
    m_lauf->abgleichpunktSetzen(true);
}

void TfrmSpannungenSenden::btnAbgleichUntenClick()
{
    m_lauf->abgleichpunktSetzen(false);
}

void TfrmSpannungenSenden::btnG2AbClick()
{
    // At 0 the click has no effect, so nothing below the range reaches the run. btnG2AufClick does
    // the same at the upper end.
    if (m_lauf->wert() > 0)
        m_lauf->wertSetzen(m_lauf->wert() - 1);
}

void TfrmSpannungenSenden::btnG2AufClick()
{
    if (m_lauf->wert() < m_lauf->daMaximum())
        m_lauf->wertSetzen(m_lauf->wert() + 1);
}

void TfrmSpannungenSenden::Timer1Timer()
{
    m_lauf->takt();
}

void TfrmSpannungenSenden::MidiShowExecute()
{
    // Reads the frame from the connection state, so it must be called after a send; the run's
    // signal gesendet does that.
    const Protokoll::Rahmen &r = verbindung().gesendet;
    for (int i = 0; i < 3; ++i)
        labMidi[i]->setText(QString::number(r[static_cast<std::size_t>(i)]));
}

void TfrmSpannungenSenden::zelleSetzen(GridWidget *grid, int zeile, double wert)
{
    // Without the block, each cell written would start Kalibrierwerte_globalExecute, which reads
    // all grids. While the grids are being filled, the old contents of later rows would then
    // overwrite the calibration.
    const QSignalBlocker sperre(grid);
    grid->setCell(1, zeile, ZahlAllgemein(wert));
}

// Copies calibration to grids. Each row carries a pointer to its member in Kalibrierdaten, so rows
// and members are paired in the lists and not here.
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
    // Unfilled grids would be read as 0 in every row and wipe the calibration, so nothing is
    // copied before FormActivate has filled them.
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

bool TfrmSpannungenSenden::KalibrierdatenSpeichern()
{
    // The leading :: is needed: without it the name would find this method, which takes no
    // argument, instead of the free function. A failure is shown to the operator, and the values
    // in memory remain.
    if (::KalibrierdatenSpeichern(KalibrierdatenDatei()))
        return true;
    Prompt::zeigen(SpeicherFehlerText(QStringLiteral("Kalibrierdaten.dat")));
    return false;
}

void TfrmSpannungenSenden::btnKalibrierenClick()
{
    // Acts on clicks. The searches set the button and the switch themselves, and the two must be
    // changed together to stay in step.
    geraet().kalibrierSchalter = btnKalibrieren->isChecked() ? 1 : 0;
}

void TfrmSpannungenSenden::chkUeberstromabschaltungAusClick()
{
    m_lauf->ueberstromAbschaltungAusSetzen(chkUeberstromabschaltungAus->isChecked());
}

void TfrmSpannungenSenden::btnAbgleichassistentClick()
{
    if (QWidget *a = FensterVon(QStringLiteral("TfrmAbgleichassistent"))) {
        // The assistant belongs to this dialog, so it takes the operator's clicks while the
        // dialog is modal.
        a->winId();
        // Called for its side effect: winId() creates the native window, and before that
        // windowHandle() can be null and the transient parent could not be set.
        winId();
        if (a->windowHandle() && windowHandle())
            a->windowHandle()->setTransientParent(windowHandle());
        a->show();
        // Brings the assistant to the front when it was already open behind another window.
        a->raise();
    }
}

void TfrmSpannungenSenden::btnSaveOffsetClick()
{
    // Takes the offset from the current slider position, while btnSpeichereOffsetAusEditClick
    // takes it from the typed text.
    m_lauf->daOffsetSpeichern();
}

void TfrmSpannungenSenden::btnSpeichereOffsetAusEditClick()
{
    m_lauf->daOffsetEingeben(edtOffset->text());
}

// Common end of both searches, after success as well as after a stop. Calibration is on
// afterwards, even if the operator had switched it off before the search.
void TfrmSpannungenSenden::sucheBeenden()
{
    GeraeteEinstellungen &g = geraet();
    g.schnittUnterdrueckung = 0;
    g.kalibrierSchalter = 1;
    btnKalibrieren->setChecked(true);
    memFortschritt->hide();
}

// Finds what each channel still reads with no output switched on and enters it as the cut-off
// value. First come the low ranges, then the Hi ranges of heater, anode and G1. The cells are
// filled along the way, but the calibration data is written at the end and only if no wait was
// broken off.
void TfrmSpannungenSenden::btnCutAutosearchClick()
{
    GeraeteEinstellungen &g = geraet();
    // A reference to the live connection state, so each read after a wait takes the value current
    // at that moment. A copy would give the same sample every time.
    const VerbindungsZustand &v = verbindung();
    SpannungenSendenLauf &l = *m_lauf;
    auto abbrechen = [this, &l] {
        l.allesAus();
        sucheBeenden();
    };
    // 1.
    btnKalibrieren->setChecked(true);
    g.kalibrierSchalter = 1;
    g.schnittUnterdrueckung = 1;
    l.g3MessenSetzen(false, false);
    memFortschritt->clear();
    memFortschritt->show();
    memFortschritt->appendPlainText(Meldungstext(659));
    l.allesAus();
    // A false result means that the search has to stop. Each wait is checked, so that nothing more
    // is sent or measured after that.
    if (!l.suchWarten(1000))
        return abbrechen();
    // 2.-3. All outputs off, the low ranges: the floors of every channel.
    double uh = 0, ih = 0, ua = 0, ia = 0, ug1 = 0, ug2 = 0, ig2 = 0, ug3 = 0;
    // Five rounds of nine samples 200 ms apart take about 9 seconds; the round number counts down
    // from 5 to 1 for the operator.
    for (int runde = 5; runde >= 1; --runde) {
        memFortschritt->appendPlainText(QString::number(runde));
        for (int probe = 0; probe < 9; ++probe) {
            if (!l.suchWarten(200))
                return abbrechen();
            uh = Hoechstwert(uh, v.uh, 0.01);
            ih = Hoechstwert(ih, v.ih, 0.01);
            ua = Hoechstwert(ua, v.ua, 0.01);
            // Anode and G2 current use 0.001 as the third argument, the voltages and the heater
            // current 0.01.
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
    // The anode current limit does not go below 0.009: a result of 0.004 is entered as 0.009,
    // while 0.020 stays. The same floor holds for G2 below.
    zelleSetzen(grdCut, kCutIa, std::max(ia, 0.009));
    zelleSetzen(grdCut, kCutUg1Lo, ug1);
    zelleSetzen(grdCut, kCutUg2, ug2);
    zelleSetzen(grdCut, kCutIg2, std::max(ig2, 0.009));
    zelleSetzen(grdCut, kCutUg3, ug3);
    // 4. The Hi ranges of heater, anode and G1.
    MidiSenden(Protokoll::kBereichHeizung, 1);
    // A 12-bit anode card gets 0 here, so its range is not switched to Hi, unlike heater and G1.
    MidiSenden(Protokoll::kBereichAnode, Versorgungskarte::IstZwoelfBit(g.karteVersionA) ? 0 : 1);
    MidiSenden(Protokoll::kBereichG1, 1);
    // Starts the maxima afresh; otherwise a larger reading from the low ranges would be carried
    // into the Hi cells.
    uh = ua = ug1 = 0;
    for (int runde = 5; runde >= 1; --runde) {
        memFortschritt->appendPlainText(QString::number(runde));
        for (int probe = 0; probe < 9; ++probe) {
            // Half the sampling interval of the first pass, so these 45 samples take about 4.5
            // seconds.
            if (!l.suchWarten(100))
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
    l.allesAus();
    // The result is kept because the clean-up must run in either case, while the values are taken
    // over only after a complete search.
    const bool weiter = l.suchWarten(500);
    sucheBeenden();
    if (weiter)
        Kalibrierwerte_globalExecute();
}

// Measures the current shown at the highest setting of the anode and G2 rails and enters it as the
// correction. For each rail the order is: choose the rail, set the value, let it settle, sample,
// write the cell. The calibration data is updated at the end, after a complete search.
void TfrmSpannungenSenden::btnMWObenAutosearchClick()
{
    GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    SpannungenSendenLauf &l = *m_lauf;
    auto abbrechen = [this, &l] {
        // The value goes back to 0 before the outputs are switched off; the regular end of the
        // search keeps the same order.
        l.wertSetzen(0);
        l.allesAus();
        sucheBeenden();
    };
    // The largest of ten samples 100 ms apart, after the supply settled for 2 s; false
    // when the search must stop.
    auto groessterWert = [&l](const double &messwert, double &groesster) {
        if (!l.suchWarten(2000))
            return false;
        // The caller uses one variable for all rails, so the previous rail's maximum has to be
        // cleared here.
        groesster = 0.0;
        for (int probe = 0; probe < 10; ++probe) {
            if (!l.suchWarten(100))
                return false;
            // messwert is a reference into the connection state and is read anew in each pass;
            // passed by value, all ten samples would be the same number.
            groesster = Hoechstwert(groesster, messwert, 0.0);
        }
        return true;
    };
    auto schiene = [&l](int wahl) { l.schieneWaehlen(wahl, true); };
    // 1. Raw values: no calibration.
    btnKalibrieren->setChecked(false);
    // Must be off before the first sample, or the correction already in force would be part of the
    // new measurement. sucheBeenden switches it on again.
    g.kalibrierSchalter = 0;
    l.g3MessenSetzen(false, false);
    memFortschritt->clear();
    memFortschritt->show();
    memFortschritt->appendPlainText(Meldungstext(659));
    const bool anodeZwoelf = Versorgungskarte::IstZwoelfBit(g.karteVersionA);
    double i = 0.0;
    // 2. The Lo anode range of an 8-bit card.
    if (!anodeZwoelf) {
        memFortschritt->appendPlainText(QStringLiteral("Ia lo"));
        schiene(kAnodeLo);
        // 255 is the top of an 8-bit converter. The rail is chosen first, because the value
        // applies to the rail in use.
        l.wertSetzen(255);
        if (!groessterWert(v.ia, i))
            return abbrechen();
        // Enters 0.001 more than the largest sample: 0.012 becomes 0.013.
        zelleSetzen(grdKalMesswerteOben, kObenIaLo, i + 0.001);
    }
    // 3. The Hi anode range.
    memFortschritt->appendPlainText(QStringLiteral("Ia hi"));
    schiene(kAnodeHi);
    // A 12-bit card is driven to its stored upper point umaxHiDA, with decimals cut off, and not
    // to the converter's limit.
    l.wertSetzen(anodeZwoelf ? static_cast<int>(g.bereichA.umaxHiDA) : 255);
    if (!groessterWert(v.ia, i))
        return abbrechen();
    zelleSetzen(grdKalMesswerteOben, kObenIaHi, Runden3(i));
    // Step 2 was skipped for a 12-bit card, so the Lo value is scaled from the Hi one by the ratio
    // of the D/A points. With 0.040 measured, umaxLoDA 1000 and umaxHiDA 4000 it becomes 0.010. An
    // umaxHiDA of 0 leaves the Lo cell as it is and avoids the division.
    if (anodeZwoelf && g.bereichA.umaxHiDA != 0.0)
        zelleSetzen(grdKalMesswerteOben, kObenIaLo, Runden4(i * g.bereichA.umaxLoDA / g.bereichA.umaxHiDA));
    // 4. G2.
    memFortschritt->appendPlainText(QStringLiteral("Ig2"));
    schiene(kG2);
    l.wertSetzen(Versorgungskarte::IstZwoelfBit(g.karteVersionG2) ? static_cast<int>(g.bereichG2.umaxHiDA) : 255);
    if (!groessterWert(v.ig2, i))
        return abbrechen();
    zelleSetzen(grdKalMesswerteOben, kObenIg2, Runden3(i));
    // 5.
    memFortschritt->appendPlainText(Meldungstext(660));
    l.wertSetzen(0);
    l.allesAus();
    // As in the cut-off search, the clean-up follows regardless and the result decides about
    // taking over. The file itself is written when the dialog closes.
    const bool weiter = l.suchWarten(300);
    sucheBeenden();
    if (weiter)
        Kalibrierwerte_globalExecute();
}

void TfrmSpannungenSenden::btnOKClick()
{
    accept();
}

void TfrmSpannungenSenden::done(int r)
{
    // Asked before the dialog is hidden, and the answer decides whether the close sequence runs.
    // With false the dialog is just ended, so a further done() need not start the sequence again.
    const bool schliessen = m_lauf->schliessenBeginnen();
    // Out of sight at once; the close sequence (with its waits) follows.
    QDialog::done(r);
    if (schliessen)
        FormClose();
}

void TfrmSpannungenSenden::FormClose()
{
    // Leaves the button on for the next opening, whatever the operator had chosen.
    btnKalibrieren->setChecked(true);
    // The switch-off; the grids' values are stored at its end (geschlossen).
    m_lauf->schliessen();
}
