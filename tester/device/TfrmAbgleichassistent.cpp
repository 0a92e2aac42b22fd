#include "tester/device/TfrmAbgleichassistent.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "tester/device/schutzeinstellungen.h"
#include "platform/ton.h"
#include "tester/device/TfrmSpannungenSenden.h"
#include "tester/device/spannungensenden.h"
#include "tester/device/spannungsgeber.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/special/TfrmManuell.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

using P = AbgleichPunkt;

namespace {

QString text(int n)
{
    return Meldungstext(n);
}

QString programmordner()
{
    const QString p = haupt().programmordner.isEmpty() ? bibliothek().programmordner : haupt().programmordner;
    return p.isEmpty() ? QDir::currentPath() : p;
}

// The colour of a group's caption and contents.
void gruppenFarbe(QGroupBox *g, QPalette::ColorRole rolle)
{
    QPalette p = g->palette();
    p.setColor(QPalette::WindowText, QApplication::palette().color(rolle));
    g->setPalette(p);
}

// A window shown beside a modal session takes the operator's clicks: it belongs to the
// topmost modal window (or to the given one).
void zuordnen(QWidget *fenster, QWidget *besitzer)
{
    if (!besitzer)
        besitzer = QApplication::activeModalWidget();
    if (!besitzer || besitzer == fenster)
        return;
    fenster->winId();
    besitzer->winId();
    if (fenster->windowHandle() && besitzer->windowHandle())
        fenster->windowHandle()->setTransientParent(besitzer->windowHandle());
}

} // namespace

TfrmAbgleichassistent::TfrmAbgleichassistent(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmAbgleichassistent::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmAbgleichassistent"));
    setWindowTitle(QStringLiteral("Abgleichassistent"));
    auto *spalte = new QVBoxLayout(this);

    GroupBox2 = new QGroupBox(QStringLiteral("Zum Abgleich wird verwendet:"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2 = new QVBoxLayout(GroupBox2);
    rbnEinzelwiderstaende = Benannt(new QRadioButton(QStringLiteral("Einzelwiderstände (alle Röhren und  Fassungsboxen entfernen)"), GroupBox2),
                                    "rbnEinzelwiderstaende");
    rbnAbgleichbox = Benannt(new QRadioButton(QStringLiteral("Abgleichbox (an Fassungsboxanschluss anstecken)"), GroupBox2), "rbnAbgleichbox");
    rbnAbgleichbox->setChecked(true);
    g2->addWidget(rbnEinzelwiderstaende);
    g2->addWidget(rbnAbgleichbox);
    g2->addWidget(BenanntesLabel(GroupBox2, "labAbgleichboxBemerkung", "(Voltmeter oder Amperemeter anschliessen - nie beide gleichzeitig)"));
    spalte->addWidget(GroupBox2);

    GroupBox1 = new QGroupBox(QStringLiteral("bitte auswählen, was  getestet/kalibriert werden soll:  "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1 = new QGridLayout(GroupBox1);
    // The columns in two blocks, so the window fits the screen: the main board and the
    // closing items (the first and the last column) side by side on top, the five cards'
    // columns under them.
    QStringList koepfe;
    for (const AbgleichEintrag &e : AbgleichEintraege())
        if (!koepfe.contains(QString::fromUtf8(e.spalte)))
            koepfe.append(QString::fromUtf8(e.spalte));
    const int letzte = static_cast<int>(koepfe.size()) - 1;
    const int karten = qMax(1, letzte - 1);
    auto platz = [&](int s, int &kopfZeile, int &spalte, int &breite) {
        if (s == 0 || s == letzte) {
            kopfZeile = 0;
            spalte = s == 0 ? 0 : (karten + 1) / 2;
            breite = s == 0 ? (karten + 1) / 2 : karten - (karten + 1) / 2;
        } else {
            kopfZeile = 4;
            spalte = s - 1;
            breite = 1;
        }
    };
    for (int s = 0; s <= letzte; ++s) {
        int kopfZeile = 0, spalte = 0, breite = 1;
        platz(s, kopfZeile, spalte, breite);
        auto *l = new QLabel(koepfe[s], GroupBox1);
        l->setObjectName(QStringLiteral("labSpalte%1").arg(s + 1));
        g1->addWidget(l, kopfZeile, spalte, 1, breite);
    }
    for (const AbgleichEintrag &e : AbgleichEintraege()) {
        const int s = static_cast<int>(koepfe.indexOf(QString::fromUtf8(e.spalte)));
        int kopfZeile = 0, spalte = 0, breite = 1;
        platz(s, kopfZeile, spalte, breite);
        int zeile = kopfZeile + 1;
        while (g1->itemAtPosition(zeile, spalte))
            ++zeile;
        auto *r = Benannt(new QRadioButton(QString::fromUtf8(e.beschriftung), GroupBox1), e.name);
        g1->addWidget(r, zeile, spalte, 1, breite);
        punkte.append(r);
        connect(r, &QRadioButton::clicked, this, &TfrmAbgleichassistent::actEinzelwiderstandOderAbgleichbox);
    }
    punkte.first()->setChecked(true);
    g1->addWidget(BenanntesLabel(GroupBox1, "labReihenfolge", "Reihenfolge für den Abgleich:"), 9, 0, 1, karten);
    spalte->addWidget(GroupBox1);

    auto *mitte = new QHBoxLayout;
    picToDo = Benannt(new QLabel(this), "picToDo");
    picToDo->setAlignment(Qt::AlignCenter);
    picToDo->setMinimumSize(320, 240);
    picToDo->setProperty("vclKlasse", QStringLiteral("TImage"));
    mitte->addWidget(picToDo, 1);
    auto *texte = new QVBoxLayout;
    rtfValdrix = Benannt(new QTextEdit(this), "rtfValdrix");
    rtfToDo = Benannt(new QTextEdit(this), "rtfToDo");
    for (QTextEdit *t : {rtfValdrix, rtfToDo}) {
        t->setReadOnly(true);
        texte->addWidget(t);
    }
    grpInput = new QGroupBox(QStringLiteral("bitte Wert eingeben:"), this);
    grpInput->setObjectName(QStringLiteral("grpInput"));
    auto *ein = new QHBoxLayout(grpInput);
    edtInput = Benannt(new QLineEdit(QStringLiteral("0,000"), grpInput), "edtInput");
    labEinheit = BenanntesLabel(grpInput, "labEinheit", "V/mA");
    ein->addWidget(edtInput);
    ein->addWidget(labEinheit);
    grpInput->hide();
    texte->addWidget(grpInput);
    mitte->addLayout(texte, 1);
    spalte->addLayout(mitte, 1);

    auto *unten = new QHBoxLayout;
    chkSound = Benannt(new QCheckBox(QStringLiteral("Sound ein"), this), "chkSound");
    unten->addWidget(chkSound);
    unten->addStretch();
    btnStart = BenannterKnopf(this, "btnStart", "start");
    btnWeiter = BenannterKnopf(this, "btnWeiter", "weiter");
    btnOK = BenannterKnopf(this, "btnOK", "fertig");
    btnWeiter->hide();
    btnOK->setEnabled(false);
    for (QPushButton *b : {btnStart, btnWeiter, btnOK})
        unten->addWidget(b);
    spalte->addLayout(unten);

    tmrAbgleichthread = new ProgrammTakt(100, this);
    tmrAbgleichthread->setObjectName(QStringLiteral("tmrAbgleichthread"));
    connect(tmrAbgleichthread, &ProgrammTakt::timeout, this, &TfrmAbgleichassistent::tmrAbgleichthreadTimer);
    connect(btnStart, &QPushButton::clicked, this, &TfrmAbgleichassistent::btnStartClick);
    connect(btnWeiter, &QPushButton::clicked, this, &TfrmAbgleichassistent::btnWeiterClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAbgleichassistent::btnOKClick);
    connect(chkSound, &QCheckBox::toggled, this, &TfrmAbgleichassistent::chkSoundClick);
    for (QRadioButton *r : {rbnEinzelwiderstaende, rbnAbgleichbox})
        connect(r, &QRadioButton::clicked, this, &TfrmAbgleichassistent::actEinzelwiderstandOderAbgleichbox);
    edtInput->installEventFilter(this);

    FensterKonvention(this, QStringLiteral("Abgleichassistent"), Beschriftung::Unveraendert);
}

namespace {

QWidget *spannungenFenster()
{
    return FensterVon(QStringLiteral("TfrmSpannungenSenden"));
}

} // namespace

Spannungsgeber *TfrmAbgleichassistent::spannungen() const
{
    auto *dialog = qobject_cast<TfrmSpannungenSenden *>(spannungenFenster());
    return dialog ? &dialog->lauf() : nullptr;
}

QRadioButton *TfrmAbgleichassistent::punktKnopf(AbgleichPunkt p) const
{
    const QList<AbgleichEintrag> &e = AbgleichEintraege();
    for (int i = 0; i < e.size(); ++i)
        if (e[i].punkt == p)
            return punkte[i];
    return nullptr;
}

AbgleichPunkt TfrmAbgleichassistent::gewaehlterPunkt() const
{
    // The run tests the items in the order of the enumeration.
    for (int p = static_cast<int>(P::Datensicherung); p <= static_cast<int>(P::H_kal); ++p)
        if (QRadioButton *r = punktKnopf(static_cast<P>(p)); r && r->isChecked())
            return static_cast<P>(p);
    return P::FestHilfstrafo;
}

// ---- Activation, closing, settings ------------------------------------------------------

void TfrmAbgleichassistent::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

void TfrmAbgleichassistent::FormActivate()
{
    if (m_ersteAktivierung)
        return;
    m_ersteAktivierung = true;
    actLoadSettings();
    QCoreApplication::processEvents();
    m_soundWahl = true;
    actEinzelwiderstandOderAbgleichbox();
    rtfToDo->setPlainText(text(757));
    const GeraeteEinstellungen &g = geraet();
    const std::pair<P, double> strom[] = {
        {P::H_Ilo, g.maxMHeizstromLo}, {P::H_Ihi, g.maxMHeizstrom},   {P::A_Ilo, g.maxMAnodenstromLo},
        {P::A_Ihi, g.maxMAnodenstrom}, {P::G2_Ilo, g.maxMG2StromLo}, {P::G2_Ihi, g.maxMG2Strom},
    };
    for (const auto &[p, skala] : strom)
        punktKnopf(p)->setText(text(779) + QStringLiteral(" ") + ZahlAllgemein(Runden0(skala)) + QStringLiteral(" mA"));
}

void TfrmAbgleichassistent::done(int r)
{
    const bool schliessen = !m_schliesst;
    QDialog::done(r);
    if (schliessen) {
        m_schliesst = true;
        FormClose();
        m_schliesst = false;
    }
}

void TfrmAbgleichassistent::FormClose()
{
    geraet().abgleichAktion = 3;
    QCoreApplication::processEvents();
    m_ersteAktivierung = false;
    actSaveSettings();
    WartenMs(200);
}

void TfrmAbgleichassistent::actSaveSettings()
{
    AbgleichEinstellungen e;
    e.einzelwiderstaende = rbnEinzelwiderstaende->isChecked();
    e.abgleichbox = rbnAbgleichbox->isChecked();
    e.sound = chkSound->isChecked();
    e.soundDatei = geraet().abgleichSoundDatei;
    if (!AbgleichEinstellungenSpeichern(AbgleichDatei(), e))
        Prompt::zeigen(SpeicherFehlerText(AbgleichDatei()));
}

void TfrmAbgleichassistent::actLoadSettings()
{
    AbgleichEinstellungen e;
    if (!AbgleichEinstellungenLaden(AbgleichDatei(), e))
        return;
    if (e.einzelwiderstaende)
        rbnEinzelwiderstaende->setChecked(true);
    if (e.abgleichbox)
        rbnAbgleichbox->setChecked(true);
    // Ticked by the file, the box opens no file dialog.
    const bool wahl = m_soundWahl;
    m_soundWahl = false;
    if (e.sound)
        chkSound->setChecked(true);
    m_soundWahl = wahl;
    geraet().abgleichSoundDatei = e.soundDatei;
}

void TfrmAbgleichassistent::chkSoundClick()
{
    if (!chkSound->isChecked() || !m_soundWahl)
        return;
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), QString(), QStringLiteral("Sound-Files (*.wav)"));
    if (!datei.isEmpty())
        geraet().abgleichSoundDatei = datei;
}

void TfrmAbgleichassistent::actEinzelwiderstandOderAbgleichbox()
{
    bildSetzen(AbgleichUebersichtsbild(rbnEinzelwiderstaende->isChecked(), gewaehlterPunkt()));
}

void TfrmAbgleichassistent::bildSetzen(const QString &gespeichert)
{
    picToDo->clear();
    if (gespeichert.isEmpty())
        return;
    QString relativ = gespeichert;
    relativ.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QPixmap bild(Pfade::finden(programmordner() + relativ));
    if (bild.isNull())
        return; // a missing picture leaves the panel empty
    if (bild.width() > picToDo->width() || bild.height() > picToDo->height())
        bild = bild.scaled(picToDo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picToDo->setPixmap(bild);
}

// ---- Keys and buttons ---------------------------------------------------------------------

bool TfrmAbgleichassistent::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtInput && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            geraet().abgleichAktion = 1;
            return true;
        }
        const BibliothekZustand &b = bibliothek();
        if (k->text() == QString(b.tausenderTrenner)) {
            edtInput->insert(QString(b.dezimalTrenner));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmAbgleichassistent::btnStartClick()
{
    m_startEbene = QThread::currentThread()->loopLevel();
    tmrAbgleichthread->start();
}

void TfrmAbgleichassistent::btnWeiterClick()
{
    geraet().abgleichAktion = 1;
}

void TfrmAbgleichassistent::btnOKClick()
{
    geraet().abgleichAktion = 2;
}

// ---- The step wait ------------------------------------------------------------------------

int TfrmAbgleichassistent::SchrittWarten()
{
    GeraeteEinstellungen &g = geraet();
    // A "weiter" from before the step is dropped; "fertig" or the close, given while the
    // run switched between two steps, end this step.
    if (g.abgleichAktion == 1)
        g.abgleichAktion = 0;
    if (!edtInput->hasFocus())
        btnWeiter->setFocus();
    // The loop sleeps until an event has been handled and looks at the answer flag each
    // time the event loop is about to block again: whoever sets the flag (a button, the
    // voltage sending dialog, manual mode, a close) wakes it.
    // An alarm (abort code below 0: over-current, heat sink, link, restart) ends the step
    // like "fertig", and so does the end of the voltage sending dialog's run, which the
    // steps drive (its stop rule sees every other reason: the tester's reports, the port).
    QEventLoop schleife;
    auto alarm = [this] {
        const Spannungsgeber *sd = spannungen();
        return Abbruchcode() < 0 || !sd || !sd->sendet();
    };
    auto pruefen = [&g, &schleife, &alarm] {
        if (g.abgleichAktion != 0 || ProgrammEndet() || alarm())
            schleife.quit();
    };
    const QMetaObject::Connection c =
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &schleife, pruefen);
    emit schrittWartet();
    if (g.abgleichAktion == 0 && !ProgrammEndet() && !alarm())
        schleife.exec();
    disconnect(c);
    int ergebnis = g.abgleichAktion > 0 ? g.abgleichAktion : 0;
    if (ergebnis == 0 && ProgrammEndet())
        ergebnis = 3;
    else if (ergebnis < 2 && alarm())
        ergebnis = 2;
    rtfValdrix->clear();
    rtfToDo->clear();
    picToDo->clear();
    g.abgleichAktion = 0;
    emit schrittBeendet(ergebnis);
    return ergebnis;
}

int TfrmAbgleichassistent::schritt(const QString &bild, const QString &valdrix, const QString &todo)
{
    bildSetzen(bild);
    if (!valdrix.isNull())
        rtfValdrix->setPlainText(valdrix);
    if (!todo.isNull())
        rtfToDo->setPlainText(todo);
    return SchrittWarten();
}

// ---- The run ------------------------------------------------------------------------------

void TfrmAbgleichassistent::gruppenAktiv(bool aktiv)
{
    for (QGroupBox *g : {GroupBox1, GroupBox2}) {
        gruppenFarbe(g, aktiv ? QPalette::WindowText : QPalette::Mid);
        g->setEnabled(aktiv);
    }
    btnStart->setVisible(aktiv);
    btnWeiter->setVisible(!aktiv);
    btnOK->setEnabled(!aktiv);
}

void TfrmAbgleichassistent::tmrAbgleichthreadTimer()
{
    GeraeteEinstellungen &g = geraet();
    tmrAbgleichthread->stop();
    if (m_laeuft)
        return;
    // The run waits for the operator for minutes: it must not start inside another
    // handler's wait (a send of the voltage sending dialog waiting for its echo), which
    // could not go on before the run ends. It starts from the loop start was pressed in.
    // Nor inside a tick of that dialog (a click can come inside its send's wait): its
    // ticks, which send what the steps set, would stand still for the whole run.
    const Spannungsgeber *sd = spannungen();
    // A start still pending when the dialog's run has ended is dropped, and so is one whose
    // run the operator has stopped meanwhile (Esc, STOP) or the core has ended: the run's
    // own reset of the abort code would otherwise clear that stop and switch the steps on.
    if (!sd || !sd->sendet() || LaufGestoppt() || LaufBeendet())
        return;
    if (QThread::currentThread()->loopLevel() > m_startEbene || sd->imTakt()) {
        tmrAbgleichthread->start();
        return;
    }
    m_laeuft = true;
    SchaltLauf lauf("TfrmAbgleichassistent");
    // 1.
    g.abgleichAktion = 0;
    GlaettungSetzen(0);
    AbbruchSetzen(0);
    g.abgleichOffset = 0.0;
    // 2.
    gruppenAktiv(false);
    picToDo->clear();
    rtfValdrix->clear();
    rtfToDo->clear();
    g.abgleichAktion = 0;
    // 3.
    const P punkt = gewaehlterPunkt();
    m_nichtsGeschaltet = false;
    if (spannungen()) {
        switch (punkt) {
        case P::Datensicherung: datensicherung(); break;
        case P::FestHilfstrafo:
            pruefschritte(759, {{"\\pictures\\connector_ground.jpg", 743}, {"\\pictures\\F_12_9.jpg", 760},
                                {"\\pictures\\F_5.jpg", 761}, {"\\pictures\\F_330_105.jpg", 762}, {"\\pictures\\F_12VRel.jpg", 767}});
            break;
        case P::FestHaupttrafo:
            pruefschritte(763, {{"\\pictures\\F_H.jpg", 764}, {"\\pictures\\F_A_G2.jpg", 765}, {"\\pictures\\F_600.jpg", 766}});
            break;
        case P::Widerstaende: widerstaende(); break;
        case P::G3_Ua: g3Ua(); break;
        case P::V600: v600(); break;
        case P::H_kal: heizungKompensation(); break;
        default:
            if (const SpannungsAbgleich *s = SpannungsAbgleichVon(punkt))
                spannungsAbgleich(*s);
            else if (const StromAbgleich *s = StromAbgleichVon(punkt))
                stromAbgleich(*s);
        }
    }
    // 4.
    laufEnde();
    m_laeuft = false;
    emit laufBeendet();
}

void TfrmAbgleichassistent::laufEnde()
{
    GeraeteEinstellungen &g = geraet();
    g.zusatzPinBelegung = ZusatzPinBelegung{};
    if (m_nichtsGeschaltet) {
        // The procedure ended before it changed anything: the tester stays as it is.
    } else if (Spannungsgeber *sd = spannungen()) {
        sd->wertSetzen(0);
        sd->g3MessenSetzen(false, false);
        ErhoehungswertSetzen(0.0);
        // All off, and the dialog's present rail wired again.
        sd->schieneNeuSchalten();
    } else {
        MidiSenden(Protokoll::kAllesAus, 0);
    }
    gruppenAktiv(true);
    rtfValdrix->setPlainText(text(785));
    actEinzelwiderstandOderAbgleichbox();
    rtfToDo->setPlainText(text(757));
    grpInput->hide();
    if (chkSound->isChecked())
        Ton::abspielen(g.abgleichSoundDatei);
}

// ---- Entry step and offset ----------------------------------------------------------------

bool TfrmAbgleichassistent::actCheckOffset()
{
    GeraeteEinstellungen &g = geraet();
    const int meldung = AbgleichOffsetPruefen(g.abgleichOffset, AbgleichOffsetGrenze(gewaehlterPunkt()));
    if (meldung == 0)
        return true;
    if (chkSound->isChecked())
        Ton::abspielen(g.abgleichSoundDatei);
    Prompt::zeigen(text(793) + QStringLiteral(" ") + ZahlAllgemein(g.abgleichOffset) + text(meldung));
    g.abgleichOffset = 0.0;
    return false;
}

void TfrmAbgleichassistent::offsetSpeichern(int zeile)
{
    spannungen()->kalibrierOffsetSpeichern(zeile, geraet().abgleichOffset);
}

bool TfrmAbgleichassistent::eingabeSchritt(double VerbindungsZustand::*messwert, double Kalibrierdaten::*kalibrierwert,
                                           int zeile, bool negativ)
{
    GeraeteEinstellungen &g = geraet();
    // 1.
    edtInput->setText(QStringLiteral("0"));
    grpInput->show();
    edtInput->setFocus();
    btnOK->setEnabled(false);
    if (SchrittWarten() > 1)
        return false;
    // 2.-5. An entry of 0 (or no number) skips storing.
    // A refused offset leaves the stored one as it was: an entry mistaken once must not
    // undo a good calibration.
    const double eingabe = TextNachDouble(edtInput->text());
    if (eingabe != 0.0) {
        g.abgleichOffset = AbgleichOffsetBerechnen(AbgleichEingabeWert(eingabe, negativ), verbindung().*messwert,
                                                   g.kalibrierung.*kalibrierwert);
        if (actCheckOffset())
            offsetSpeichern(zeile);
    }
    // 6.
    btnOK->setEnabled(true);
    grpInput->hide();
    return true;
}

bool TfrmAbgleichassistent::wiederholen(int gespeichert)
{
    bildSetzen(QString());
    rtfValdrix->setPlainText(text(gespeichert));
    rtfToDo->setPlainText(text(750));
    QCoreApplication::processEvents();
    return SchrittWarten() == 1;
}

// ---- Checks, backup, resistor list --------------------------------------------------------

void TfrmAbgleichassistent::datensicherung()
{
    spannungen()->wertSetzen(0);
    bildSetzen(QStringLiteral("\\pictures\\H_Sicherung.jpg"));
    rtfToDo->setPlainText(text(784));
    if (PruefUmgebung *h = hauptUmgebung())
        h->modalZeigen(QStringLiteral("TfrmValdrix_EinstellungenSichern"));
}

void TfrmAbgleichassistent::pruefschritte(int ueberschrift, const QList<std::pair<const char *, int>> &schritte)
{
    spannungen()->wertSetzen(0);
    for (const auto &[bild, todo] : schritte)
        if (schritt(QString::fromLatin1(bild), text(ueberschrift), text(todo)) > 1)
            return;
}

void TfrmAbgleichassistent::widerstaende()
{
    Spannungsgeber *sd = spannungen();
    sd->g3MessenSetzen(false, true);
    sd->schieneWaehlen(kHeizungHi, false);
    schritt(QStringLiteral("\\pictures\\resistors.jpg"), QString(), text(772));
}

// ---- Voltage calibration ------------------------------------------------------------------

void TfrmAbgleichassistent::spannungsAbgleich(const SpannungsAbgleich &s)
{
    Spannungsgeber *sd = spannungen();
    const QString sende = QString::fromLatin1(s.sendePraefix);
    // 1.
    labEinheit->setText(QStringLiteral("V"));
    sd->g3MessenSetzen(false, true);
    sd->schieneWaehlen(s.schiene, false);
    // 2.
    if (rbnEinzelwiderstaende->isChecked()) {
        if (schritt(QStringLiteral("\\pictures\\connector_ground.jpg"), QString(), text(743)) > 1)
            return;
        if (schritt(QString::fromLatin1(s.testpunktBild), QString::fromLatin1(s.karte) + text(751),
                    text(744) + QStringLiteral(" ") + sd->abgleichpunktText(true) + QStringLiteral(" V DC"))
            > 1)
            return;
    }
    for (;;) {
        // 3.
        sd->abgleichpunktSetzen(true);
        if (schritt(QString::fromLatin1(s.obenBild), sende + text(745),
                    text(746) + QStringLiteral(" ") + sd->spannungText() + QStringLiteral(" V"))
            > 1)
            return;
        // 4.
        if (schritt(QString::fromLatin1(s.messBild), QString::fromLatin1(s.messPraefix) + text(752),
                    text(753) + QStringLiteral(" ") + sd->spannungText() + QStringLiteral(" V"))
            > 1)
            return;
        // 5.
        sd->abgleichpunktSetzen(false);
        if (schritt(QStringLiteral("\\pictures\\OffsetButtons.jpg"), sende + text(747),
                    text(748) + QString::fromLatin1(s.untenPraefix) + sd->abgleichpunktText(false) + QStringLiteral(" V"))
            > 1)
            return;
        // 6.
        sd->daOffsetSpeichern();
        // 7.
        if (s.extraBild) {
            if (schritt(QString::fromLatin1(s.extraBild), text(749),
                        text(746) + QStringLiteral(" ") + sd->spannungText() + QStringLiteral(" V"))
                > 1)
                return;
            bildSetzen(QString());
            rtfValdrix->clear();
            rtfValdrix->append(text(754));
        } else {
            bildSetzen(QString());
            rtfValdrix->setPlainText(text(749));
            rtfValdrix->append(text(754));
        }
        // 8.
        rtfToDo->setPlainText(text(755));
        if (!eingabeSchritt(s.messwert, s.kalibrierwert, s.zeile, s.negativ))
            return;
        // 9.
        if (!wiederholen(756))
            return;
    }
}

void TfrmAbgleichassistent::g3Ua()
{
    Spannungsgeber *sd = spannungen();
    GeraeteEinstellungen &g = geraet();
    const VerbindungsZustand &v = verbindung();
    // 1. The G3 channel then reads the anode voltage.
    labEinheit->setText(QStringLiteral("V"));
    sd->g3MessenSetzen(true, false);
    sd->schieneWaehlen(kAnodeHi, true);
    for (;;) {
        // 2.
        sd->abgleichpunktSetzen(true);
        if (schritt(QStringLiteral("\\pictures\\G3_Uamess.jpg"), QStringLiteral("Umess(G3card): ") + text(745),
                    text(758) + QStringLiteral(" ") + sd->spannungText() + QStringLiteral(" V"))
            > 1)
            return;
        // 3.
        sd->abgleichpunktSetzen(false);
        bildSetzen(QString());
        rtfValdrix->append(text(771));
        rtfToDo->setPlainText(text(787));
        if (SchrittWarten() > 1)
            return;
        // 4. No entry: the offset from the two readings.
        g.abgleichOffset = AbgleichOffsetBerechnen(v.ua, v.ug3, g.kalibrierung.offsetG3Positiv);
        if (actCheckOffset())
            offsetSpeichern(10);
        // 5.
        grpInput->hide();
        if (!wiederholen(756))
            return;
    }
}

void TfrmAbgleichassistent::v600()
{
    Spannungsgeber *sd = spannungen();
    const GeraeteEinstellungen &g = geraet();
    // 1.
    labEinheit->setText(QStringLiteral("V"));
    sd->g3MessenSetzen(false, true);
    sd->schieneWaehlen(kAnodeHi, false);
    // 2. The anode output to its zero step.
    sd->wertEingeben(ZahlAllgemein(g.bereichA.offsetDA));
    // 3. The raise on, with the anode relay off while it switches.
    MidiSenden(Protokoll::kRelaisAnode, 0);
    WartenMs(200);
    MidiSenden(Protokoll::kAnodenErhoehung, 1);
    ErhoehungswertSetzen(g.aErhoehungVorhanden);
    WartenMs(200);
    MidiSenden(Protokoll::kRelaisAnode, 1);
    // 4., 5.
    bool weiter = true;
    if (rbnEinzelwiderstaende->isChecked())
        weiter = schritt(QStringLiteral("\\pictures\\V600_TP.jpg"), text(768), text(769)) <= 1;
    if (weiter)
        schritt(QStringLiteral("\\pictures\\V600_Trimmer.jpg"), text(768), text(770));
    // 6. The raise off again, whichever way the steps ended.
    MidiSenden(Protokoll::kRelaisAnode, 0);
    WartenMs(200);
    MidiSenden(Protokoll::kAnodenErhoehung, 0);
    WartenMs(200);
    MidiSenden(Protokoll::kRelaisAnode, 1);
    ErhoehungswertSetzen(0.0);
}

// ---- Current calibration ------------------------------------------------------------------

void TfrmAbgleichassistent::stromAbgleich(const StromAbgleich &s)
{
    Spannungsgeber *sd = spannungen();
    GeraeteEinstellungen &g = geraet();
    const KartenBereich &karte = g.*s.bereich;
    // Without volts per step no point can be converted: nothing is switched.
    if (karte.aufl == 0.0) {
        Prompt::zeigen(AbgleichBereichFehlt(s.karte));
        m_nichtsGeschaltet = true;
        return;
    }
    // 1.
    labEinheit->setText(QStringLiteral("mA"));
    g.zusatzPinBelegung = ZusatzPinBelegung{s.pin, s.maske};
    sd->g3MessenSetzen(false, false);
    // 2. All off and wired again, with the extra pin on the rail.
    sd->schieneWaehlen(s.schiene, true);
    // 3.
    if (rbnEinzelwiderstaende->isChecked()) {
        if (schritt(QStringLiteral("\\pictures\\connector_ground.jpg"), QString(), text(743)) > 1)
            return;
        QString karteName = QString::fromLatin1(s.karte);
        karteName.chop(1);
        rtfToDo->setPlainText(text(773) + QStringLiteral(" ") + ZahlAllgemein(Runden0(g.*s.vollausschlag)) + QStringLiteral(" mA DC"));
        rtfToDo->append(text(774) + QString::fromLatin1(s.widerstand));
        if (schritt(QStringLiteral("\\pictures\\") + karteName + QStringLiteral("_TP.jpg"), QString::fromLatin1(s.karte) + text(751),
                    QString())
            > 1)
            return;
    }
    for (;;) {
        // 4.
        sd->wertEingeben(DaWertText(karte, s.obenVolt));
        const int oben = schritt(QString::fromLatin1(s.obenBild), text(745) + QStringLiteral(": ") + QString::fromLatin1(s.obenText), text(775));
        if (oben > 1 || !s.messwert)
            return; // the high heater range has no lower point
        // 5.
        sd->wertEingeben(s.untenVolt < 0.0 ? DaWertUeberOffset(karte, 20) : DaWertText(karte, s.untenVolt));
        rtfValdrix->setPlainText(text(747));
        bildSetzen(QString());
        rtfValdrix->append(text(776));
        rtfToDo->setPlainText(text(777));
        if (!eingabeSchritt(s.messwert, s.kalibrierwert, s.zeile))
            return;
        // 6.
        if (!wiederholen(778))
            return;
    }
}

// ---- Heater compensation ------------------------------------------------------------------

void TfrmAbgleichassistent::roehreLaden(const QString &name)
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    RoehrenDaten &r = roehre();
    QString &stapelRoehre = pruefung().stapel.edtStapel_NextTubeData;
    const unsigned char stapel = r.stapelLauf;
    const QString gemerkt = stapelRoehre;
    r.stapelLauf = 1;
    stapelRoehre = name;
    h->roehreLaden();
    r.stapelLauf = stapel;
    stapelRoehre = gemerkt;
}

void TfrmAbgleichassistent::heizungKompensation()
{
    Spannungsgeber *sd = spannungen();
    auto *manuell = qobject_cast<TfrmManuell *>(FensterVon(QStringLiteral("TfrmManuell")));
    PruefUmgebung *h = hauptUmgebung();
    const bool einzeln = rbnEinzelwiderstaende->isChecked();
    // 1.
    if (einzeln && schritt(QStringLiteral("\\pictures\\H_kal1.jpg"), QString(), text(780)) > 1)
        return;
    // Without the compensation record manual mode would start with whatever tube is loaded
    // (another heater voltage, soft start and overvoltage detection off): nothing is switched.
    const QString kompensation = QString::fromLatin1(kKompensationsRoehre);
    if (!manuell || !h || !RoehrenDatensatzVorhanden(programmordner(), kompensation)) {
        Prompt::zeigen(QStringLiteral("Röhrendatensatz '") + kompensation
                       + QStringLiteral("' fehlt in der Röhrendatenbank - Kompensation nicht möglich"));
        m_nichtsGeschaltet = true;
        return;
    }
    // 2. The dialog out of sight. The operator may close it while it is out of sight: then
    // the restore does not show it again.
    sd->ausblenden();
    // 3.
    const QString gemerkt = h->geladeneRoehre();
    roehreLaden(kompensation);
    // 4.
    zuordnen(this, nullptr);
    zuordnen(manuell, this);
    manuell->show();
    manuell->softstartSetzen(false);
    manuell->ueberspannungErkennenSetzen(false);
    manuell->starten();
    // The heater on the pins the steps name, whatever the record's system type wires: the
    // load lies between pin 1 (ground) and pin 2 (the heater rail). Not after manual mode
    // stopped at its start.
    if (manuell->laeuft() && Abbruchcode() >= 0) {
        MidiSenden(Protokoll::kPinRelais1, Protokoll::kSchieneMasse);
        MidiSenden(Protokoll::pinRelais(2), Protokoll::kSchieneHeizung);
    }
    // 5.
    if (einzeln) {
        rtfToDo->setPlainText(text(782));
        rtfToDo->append(text(781));
        rtfToDo->append(text(774) + QStringLiteral(" 3,3 Ohm/25W"));
        if (schritt(QStringLiteral("\\pictures\\H_kal2.jpg"), QString(), QString()) < 2)
            schritt(QStringLiteral("\\pictures\\H_Uhkal.jpg"), QString(), text(783));
    } else {
        schritt(QStringLiteral("\\pictures\\abgleichbox_kalH.jpg"), QString(), text(869) + QStringLiteral(" ") + text(783));
    }
    // 6. Restore. A run stopped or ended meanwhile (Esc, STOP, a tester report, the port
    // lost, manual mode closed by the operator while its heater was on) stays ended
    // through it: closing manual mode and loading the tube again start fresh steps of
    // their own, which must neither clear the stop nor let the dialog's tick switch its
    // rail on again.
    const int abbruch = Abbruchcode();
    const bool beendet = abbruch < 0 || LaufGestoppt() || LaufBeendet() || !manuell->isVisible();
    manuell->ueberspannungErkennenSetzen(true);
    manuell->close();
    WartenMs(1000);
    const bool wiederDa = sd->einblenden();
    zuordnen(this, spannungenFenster());
    if (!beendet && wiederDa)
        sd->taktFortsetzen();
    if (m_ersteAktivierung) {
        activateWindow();
        setFocus();
    }
    roehreLaden(gemerkt);
    if (beendet && Abbruchcode() >= 0)
        AbbruchSetzen(abbruch < 0 ? abbruch : -1);
}
