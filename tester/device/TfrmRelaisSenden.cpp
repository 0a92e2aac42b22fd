/*
 * Lets an operator switch the tester's relays one at a time. A table of buttons and commands
 * drives the window: fensterBauen makes one button per entry, and a click goes through TasteClick,
 * which sends the command and then checks whether the tester confirmed it. Showing the window
 * first sends all off and takes the temperature supervision out; done() sends all off again and
 * puts the supervision back. The card and main-board versions decide which buttons are visible.
 */
#include "tester/device/TfrmRelaisSenden.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "platform/netztaste.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/protokoll.h"
#include "tester/core/ueberwachung.h"
#include "tester/core/verbindung.h"
#include "tester/core/versorgungskarte.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// This button is treated differently in three places: its clicks do not update the frame display,
// it needs a G1 card of version 11.0 or later, and OK does not release it.
constexpr const char *kRg1 = "btnRg1_200K";
}

// The order of the entries is the order of groups and buttons on screen. The group text is also
// the key that puts buttons into one box, so a changed character opens a new box. Two commands
// appear twice: kBereichG1 for btnG1HiLo and Rg1, kBereichAnode for btnAHiLo and btnRelSoundtest.
const QList<TfrmRelaisSenden::Taste> &TfrmRelaisSenden::Tasten()
{
    static const QList<Taste> tasten = {
        {"btnHeizung", "Ausgangsrelais", "Heizspannung:", Protokoll::kRelaisHeizung},
        {"btnHeizungHiLo", "Bereich Hi/Lo", "Heizspannung:", Protokoll::kBereichHeizung},
        {"btnA", "Ausgangsrelais", "Anodenspannung:", Protokoll::kRelaisAnode},
        {"btnAHiLo", "Bereich Hi/Lo", "Anodenspannung:", Protokoll::kBereichAnode},
        {"btnG1", "Ausgangsrelais", "G1-Spannung:", Protokoll::kRelaisG1},
        {"btnG1HiLo", "Bereich Hi/Lo", "G1-Spannung:", Protokoll::kBereichG1},
        {kRg1, "Rg1 200 KOhm", "G1-Spannung:", Protokoll::kBereichG1},
        {"btnG2", "Ausgangsrelais", "G2-Spannung", Protokoll::kRelaisG2},
        {"btnG3", "Ausgangsrelais", "G3-Spannung:", Protokoll::kRelaisG3},
        {"btnDurchgang", "Durchgangsprüfer *)", "Hauptplatine:", Protokoll::kDurchgangspruefer},
        {"btnVakumWiderstand", "Vakuum-Widerstand", "Hauptplatine:", Protokoll::kVakuumWiderstand},
        {"btnGSRelais470K", "G2-Widerstände A1A2", "Hauptplatine:", Protokoll::kG2WiderstaendeA1A2},
        {"btnExtHeizung", " externe Heizspannung", "Hauptplatine:", Protokoll::kExterneHeizung},
        {"btnRelSoundtest", "Soundtest", "Hauptplatine:", Protokoll::kBereichAnode},
        {"btnAErhoehung", "Anodensp.-Erhöhung", "Hauptplatine:", Protokoll::kAnodenErhoehung},
        {"btnLuefter", "Lüfter (kein Relais)", "Hauptplatine:", Protokoll::kLuefter},
    };
    return tasten;
}

TfrmRelaisSenden::TfrmRelaisSenden(QWidget *parent) : QDialog(parent)
{
    // The member pointers to controls stay null until fensterBauen has run, so MidiShowExecute and
    // FormActivate need the built window.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmRelaisSenden::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmRelaisSenden"));
    setWindowTitle(QStringLiteral("Relais testen"));
    auto *spalte = new QVBoxLayout(this);
    auto *reihe = new QHBoxLayout;
    spalte->addLayout(reihe);

    // One group per group label, in the order they first occur.
    QList<QString> gruppen;
    // Runs parallel to gruppen: boxen[g] is the box titled gruppen[g], so both lists must grow
    // together.
    QList<QGroupBox *> boxen;
    int nummer = 1;
    for (const Taste &t : Tasten()) {
        const QString titel = QString::fromUtf8(t.gruppe);
        int g = gruppen.indexOf(titel);
        if (g < 0) {
            auto *box = new QGroupBox(titel, this);
            box->setObjectName(QStringLiteral("GroupBox%1").arg(nummer++));
            // The box takes ownership of the layout; it is fetched again below through layout(),
            // which is why the static cast to QGridLayout holds.
            new QGridLayout(box);
            (titel == QLatin1String("Hauptplatine:") ? spalte : static_cast<QBoxLayout *>(reihe))->addWidget(box);
            gruppen.append(titel);
            boxen.append(box);
            g = gruppen.size() - 1;
        }
        auto *taste = new Netztaste(boxen[g]);
        taste->setObjectName(QString::fromLatin1(t.name));
        taste->setCaption(QString::fromUtf8(t.beschriftung));
        // The main board's buttons side by side, four to a row; the others below each other.
        auto *raster = static_cast<QGridLayout *>(boxen[g]->layout());
        // The count before adding is the next free place. On the main board the fifth button has n
        // = 4 and lands in row 1, column 0; the seventh has n = 6 and lands in row 1, column 2.
        const int n = raster->count();
        if (titel == QLatin1String("Hauptplatine:"))
            raster->addWidget(taste, n / 4, n % 4);
        else
            raster->addWidget(taste, n, 0);
        // Compares the text, not the pointer, so the result does not depend on both strings
        // sharing one address.
        const bool mitAnzeige = qstrcmp(t.name, kRg1) != 0;
        const int befehl = t.befehl;
        connect(taste, &Netztaste::clicked, this, [this, taste, befehl, mitAnzeige] { TasteClick(taste, befehl, mitAnzeige); });
    }
    // Found by its object name, so renaming the table entry would leave this pointer null.
    btnDurchgang = findChild<Netztaste *>(QStringLiteral("btnDurchgang"));

    memHeizungHiLo = new QPlainTextEdit(this);
    memHeizungHiLo->setObjectName(QStringLiteral("memHeizungHiLo"));
    memHeizungHiLo->setReadOnly(true);
    memHeizungHiLo->setPlainText(QStringLiteral(
        "Heizspannung 'Bereich Hi/Lo' schaltet mehrere Relais:\n"
        "- Eingangsspannung und Strombegrenzungswiderstand\n"
        "- Spannungsmessbereich\n"
        "- Spannungserzeugung"));
    memHeizungHiLo->setMaximumHeight(80);
    spalte->addWidget(memHeizungHiLo);
    auto *strom = new QPlainTextEdit(this);
    strom->setObjectName(QStringLiteral("memStrombereiche"));
    strom->setReadOnly(true);
    strom->setPlainText(QStringLiteral(
        "Die Relais der Strombereiche (A, G2, H) werden vom Gerät selbst umgeschaltet, wenn die Ströme\n"
        "ihre Schwellen überschreiten; sie können hier nicht getestet werden."));
    strom->setMaximumHeight(60);
    spalte->addWidget(strom);
    auto *hinweis = new QLabel(
        QStringLiteral("*) Button wird rot wenn die Taste eingeschaltet ist, und Schiene A mit Schiene G2 verbunden wird"), this);
    hinweis->setObjectName(QStringLiteral("labDurchgang"));
    hinweis->setWordWrap(true);
    spalte->addWidget(hinweis);

    auto *unten = new QHBoxLayout;
    panMididaten = new QGroupBox(QStringLiteral("gesendete Mididaten:"), this);
    panMididaten->setObjectName(QStringLiteral("panMididaten"));
    auto *midi = new QHBoxLayout(panMididaten);
    for (int i = 0; i < 3; ++i) {
        labMidi[i] = new QLabel(QStringLiteral("D%1").arg(i), panMididaten);
        labMidi[i]->setObjectName(QStringLiteral("labMidiD%1").arg(i));
        midi->addWidget(labMidi[i]);
    }
    // Stays hidden until FormActivate has looked at testPanels.
    panMididaten->setVisible(false);
    unten->addWidget(panMididaten);
    unten->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Keeps Enter from picking OK as the dialog's automatic default button, which would end the
    // test.
    btnOK->setAutoDefault(false);
    unten->addWidget(btnOK);
    spalte->addLayout(unten);
    connect(btnOK, &QPushButton::clicked, this, &TfrmRelaisSenden::btnOKClick);

    FensterKonvention(this, QStringLiteral("RelaisSenden"), Beschriftung::Unveraendert);
}

void TfrmRelaisSenden::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormActivate for them would switch off the relays in the middle of a test.
    if (!e->spontaneous())
        FormActivate();
}

void TfrmRelaisSenden::FormActivate()
{
    // The fan relay is switched by hand here, so the heat-sink supervision keeps off it.
    ueberwachung().temperaturUeberwachung = 0;
    MidiSenden(Protokoll::kAllesAus, 0);
    MidiShowExecute(Protokoll::kAllesAus, 0);
    panMididaten->setVisible(haupt().testPanels != 0);
    SichtbarkeitSetzen();
}

// Looks the controls up by object name and skips a name that is not found. It changes visibility
// only, so a hidden button keeps its checked state.
void TfrmRelaisSenden::SichtbarkeitSetzen()
{
    const GeraeteEinstellungen &g = geraet();
    auto zeigen = [this](const char *name, bool sichtbar) {
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->setVisible(sichtbar);
    };
    zeigen("btnAHiLo", !Versorgungskarte::IstZwoelfBit(g.karteVersionA));
    zeigen("btnG1HiLo", !Versorgungskarte::IstZwoelfBit(g.karteVersionG1));
    zeigen(kRg1, g.karteVersionG1 >= 11.0);
    zeigen("memHeizungHiLo", !Versorgungskarte::IstZwoelfBit(g.karteVersionH));
    zeigen("btnRelSoundtest", g.karteVersionHauptplatine >= 10.0);
    // The exact counterpart of the line above: version 9.5 shows the external heater button,
    // version 10.0 the sound test.
    zeigen("btnExtHeizung", g.karteVersionHauptplatine < 10.0);
}

void TfrmRelaisSenden::TasteClick(Netztaste *taste, int befehl, bool mitAnzeige)
{
    // The button has already changed over when the click arrives, so this is the wanted new state,
    // not the old one.
    const bool an = taste->isChecked();
    MidiSenden(befehl, an ? 1 : 0);
    // A relay counts as switched only when the tester confirmed it.
    const VerbindungsZustand &v = verbindung();
    // The confirmation flag is read straight after the send, so that it belongs to this command.
    // In test mode the button keeps its new state without a confirmation.
    if (!v.testmodus && !v.letzterBestaetigt)
        taste->setChecked(!an);
    // Uses the value that was sent, even if the button has just been set back.
    if (mitAnzeige)
        MidiShowExecute(befehl, an ? 1 : 0);
}

void TfrmRelaisSenden::MidiShowExecute(int befehl, int wert)
{
    // Builds the frame again from command and value and sends nothing, so callers must pass the
    // same pair they gave to MidiSenden.
    const Protokoll::Rahmen r = Protokoll::befehlsRahmen(befehl, wert);
    for (int i = 0; i < 3; ++i)
        labMidi[i]->setText(QString::number(r[static_cast<size_t>(i)]));
}

// Releases the buttons, then sends all off. accept() leads to done() and so to FormClose, which
// sends the same command once more.
void TfrmRelaisSenden::btnOKClick()
{
    for (Netztaste *t : findChildren<Netztaste *>())
        if (t->objectName() != QLatin1String(kRg1))
            t->setChecked(false);
    MidiSenden(Protokoll::kAllesAus, 0);
    accept();
}

void TfrmRelaisSenden::FormClose()
{
    MidiSenden(Protokoll::kAllesAus, 0);
    MidiShowExecute(Protokoll::kAllesAus, 0);
    // Comes after the all-off command, so the supervision takes over the fan from a known state.
    ueberwachung().temperaturUeberwachung = 1;
}

void TfrmRelaisSenden::done(int r)
{
    // accept(), reject() and closing the window all end in done(), so the switch-off belongs here
    // and not in a button handler. It runs before the base class hides the dialog.
    FormClose();
    QDialog::done(r);
}
