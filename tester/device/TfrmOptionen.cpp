/*
 * Moves the device settings between the shared object behind geraet() and the controls, and saves
 * them when the window closes. Each show goes through FormActivate, which loads the values and
 * then hides the threshold rows that do not apply. Closing by any route ends in done, which checks
 * a focused threshold, lets Optionen_globalExecute verify and copy the entries, writes the file
 * and only then closes. In between, an event filter turns key releases in the card versions into
 * threshold proposals and focus losses in the thresholds into range checks. The main-board version
 * decides which heating choices can be selected.
 */
#include "tester/device/TfrmOptionen.h"

#include "common/fensteraufbau.h"
#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/versorgungskarte.h"
#include "tester/device/optionen.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmOptionen::TfrmOptionen(QWidget *parent) : QDialog(parent)
{
    // The control pointers stay null until the lambda has run, so neither the load nor the store
    // method may be called earlier.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmOptionen::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmOptionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    auto *spalte = new QVBoxLayout(this);

    // Treatment of directly AC-heated tubes.
    auto *gruppe1 = Benannt(new QGroupBox(QStringLiteral("Wie sollen  direkt beheizte Wechselstromröhren behandelt werden (Heizart: ~direkt)?"), this), "GroupBox1");
    auto *g1 = new QVBoxLayout(gruppe1);
    rbnGleichstrom = Benannt(new QRadioButton(QStringLiteral("immer interne Gleichstromheizung (ohne Umrechnung)"), gruppe1), "rbnGleichstrom");
    btnGleichstromMitUmrechung = Benannt(new QRadioButton(QStringLiteral("interne Gleichstromheizung - mit Simulation Wechselstromheizung (Umrechnung Meßbedingungen) bei Heizart '~direkt'"), gruppe1), "btnGleichstromMitUmrechung");
    rbnWechselstromheizungExtern = Benannt(new QRadioButton(QStringLiteral("int. Gleichstromheizung - Wechselstromheizung extern bei Heizart '~direkt'"), gruppe1), "rbnWechselstromheizungExtern");
    rbnExterneHeizung = Benannt(new QRadioButton(QStringLiteral("immer externe Heizung  - unabhängig von Heizart in Röhrendaten"), gruppe1), "rbnExterneHeizung");
    // The four buttons share gruppe1 as parent, which makes them exclusive: checking one unchecks
    // the others. Optionen_globalExecute relies on this when it looks for the chosen mode.
    for (QRadioButton *r : {rbnGleichstrom, btnGleichstromMitUmrechung, rbnWechselstromheizungExtern, rbnExterneHeizung})
        g1->addWidget(r);
    // The choice at the first show if the stored mode is not one of 0 to 3.
    btnGleichstromMitUmrechung->setChecked(true);
    spalte->addWidget(gruppe1);

    // Early switch-over thresholds.
    auto *umschalt = Benannt(new QGroupBox(QStringLiteral("Bereichsumschaltung (falls bereits vor Bereichsende in den hohen Bereich umgeschaltet werden soll): "), this), "grpBereichsumschaltung");
    auto *u = new QGridLayout(umschalt);
    // Builds one threshold row and returns its label, edit and unit in this order, so index 1 is
    // the edit. The whole list is needed where FormActivate hides a row. The event filter is what
    // makes the range check run when the edit loses the focus.
    auto schwelle = [&](int zeile, const char *lab, const char *text, const char *edit, const char *einheit) {
        QLabel *l = BenanntesLabel(umschalt, lab, text);
        auto *e = Benannt(new QLineEdit(umschalt), edit);
        e->setMaximumWidth(80);
        QLabel *v = BenanntesLabel(umschalt, einheit, "V");
        u->addWidget(l, zeile, 0);
        u->addWidget(e, zeile, 1);
        u->addWidget(v, zeile, 2);
        e->installEventFilter(this);
        return QList<QWidget *>{l, e, v};
    };
    // Only the edit is kept from this row, as the heater threshold is shown for all card versions.
    // The lists of the next two rows are stored for hiding.
    edtGrosserHeizspannungsbereichGenerelleAbV = static_cast<QLineEdit *>(
        schwelle(0, "labHeizspannungHiAb", "Heizspannung  - hi ab:", "edtGrosserHeizspannungsbereichGenerelleAbV", "labHeizspannungHiAbV")[1]);
    m_anodenZeile = schwelle(1, "labAnodenspannungHiAb", "Anodenspannung - hi ab::", "edtGrosserAnodenspannungsbereichGenerellAbV", "labAnodenspannungHiAbV");
    edtGrosserAnodenspannungsbereichGenerellAbV = static_cast<QLineEdit *>(m_anodenZeile[1]);
    m_g1Zeile = schwelle(2, "labG1SpannungHiAb", "G1-Spannung - hi ab:", "edtGrosserG1SpannungsbereichGenerellAbV", "labG1SpannungHiAbV");
    edtGrosserG1SpannungsbereichGenerellAbV = static_cast<QLineEdit *>(m_g1Zeile[1]);
    auto *memUmschalt = Benannt(new QPlainTextEdit(umschalt), "memBereichsumschaltung");
    memUmschalt->setReadOnly(true);
    memUmschalt->setMinimumHeight(120);
    memUmschalt->setPlainText(QStringLiteral(
        "Ein Wert über 0 schaltet die Versorgung schon ab dieser Spannung in den hohen Bereich, "
        "statt erst am Ende des niedrigen Bereiches der Bereichseinstellungen.\n"
        "Sinnvolle Werte:\n"
        "H: - bis Valdrix3: 12,45V - ab Valdrix4: 0,00 V\n"
        "A: - bis Valdrix4: 0,00 V - ab Valdrix5: 48,0 V\n"
        "G1:- bis Valdrix4: 0,00 V - ab Valdrix5: 4,8 V\n"
        "0 = keine Ausnahmen von den Bereichseinstellungen"));
    u->addWidget(memUmschalt, 0, 3, 4, 1);
    spalte->addWidget(umschalt);

    // Other choices and the measured-data file name.
    auto *sonst = Benannt(new QGroupBox(QStringLiteral("sonstiges:"), this), "grpSonstiges");
    auto *s = new QGridLayout(sonst);
    s->addWidget(BenanntesLabel(sonst, "labKennlinieGlaetten", "Kennlinien glätten, falls zu erwartender max. Anodensollstrom kleiner als"), 0, 0);
    edtKennlinieGlaettenUnter = Benannt(new QLineEdit(sonst), "edtKennlinieGlaettenUnter");
    edtKennlinieGlaettenUnter->setMaximumWidth(80);
    s->addWidget(edtKennlinieGlaettenUnter, 0, 1);
    s->addWidget(BenanntesLabel(sonst, "labKennlinieGlaettenmA", "mA"), 0, 2);
    s->addWidget(BenanntesLabel(sonst, "labNurAlteHardware", "(nur alte Hardware < V5)"), 0, 3);
    chkBilderanzeigen = Benannt(new QCheckBox(QStringLiteral("Röhren-/Sockel-/Fassungsbilder anzeigen"), sonst), "chkBilderanzeigen");
    chkErweiterteAnzeigen = Benannt(new QCheckBox(QStringLiteral("zusätzliche Messinstrumente anzeigen"), sonst), "chkErweiterteAnzeigen");
    chkSchnelltestMitSteilheit = Benannt(new QCheckBox(QStringLiteral("Schnelltest mit Steilheitsmessung"), sonst), "chkSchnelltestMitSteilheit");
    s->addWidget(chkBilderanzeigen, 1, 0, 1, 4);
    s->addWidget(chkErweiterteAnzeigen, 2, 0, 1, 4);
    s->addWidget(chkSchnelltestMitSteilheit, 3, 0, 1, 4);
    s->addWidget(BenanntesLabel(sonst, "labDateiname", "Dateiname für Messdaten speichern:"), 4, 0, 1, 4);
    auto *name = new QHBoxLayout;
    name->addWidget(BenanntesLabel(sonst, "labRoehrenname", "Röhrenname_"));
    chkVorgabeSpeichernID = Benannt(new QCheckBox(QStringLiteral("ID#_"), sonst), "chkVorgabeSpeichernID");
    chkVorgabeSpeichernProzent = Benannt(new QCheckBox(QStringLiteral("%System1_"), sonst), "chkVorgabeSpeichernProzent");
    chkVorgabeSpeichernDatum = Benannt(new QCheckBox(QStringLiteral("Datum_"), sonst), "chkVorgabeSpeichernDatum");
    chkVorgabeSpeichernZeit = Benannt(new QCheckBox(QStringLiteral("Zeit_"), sonst), "chkVorgabeSpeichernZeit");
    edtVorgabeSpeichernText = Benannt(new QLineEdit(sonst), "edtVorgabeSpeichernText");
    for (QWidget *w : std::initializer_list<QWidget *>{chkVorgabeSpeichernID, chkVorgabeSpeichernProzent, chkVorgabeSpeichernDatum,
                                                       chkVorgabeSpeichernZeit, edtVorgabeSpeichernText})
        name->addWidget(w);
    s->addLayout(name, 5, 0, 1, 4);
    // Kept for the print designer and stored only; not shown.
    edtProgrammBildbearbeitung = Benannt(new QLineEdit(sonst), "edtProgrammBildbearbeitung");
    chkKurzprotokollEditorLaden = Benannt(new QCheckBox(QStringLiteral("Kurzprotokoll-Editor laden"), sonst), "chkKurzprotokollEditorLaden");
    edtProgrammBildbearbeitung->setVisible(false);
    chkKurzprotokollEditorLaden->setVisible(false);
    edtProgrammBildbearbeitung->installEventFilter(this);
    s->addWidget(edtProgrammBildbearbeitung, 6, 0, 1, 4);
    s->addWidget(chkKurzprotokollEditorLaden, 7, 0, 1, 4);
    spalte->addWidget(sonst);

    // Hardware versions.
    auto *hw = Benannt(new QGroupBox(QStringLiteral("Einstellung der  verwendeten Hardware (Version)"), this), "grpHardware");
    auto *h = new QGridLayout(hw);
    // Each entry carries the address of the member pointer it fills, so the loop below can create
    // the edit and store it in the right member. An entry without its target would leave that
    // member null for the methods that read it.
    const struct {
        const char *lab;
        const char *text;
        const char *edit;
        QLineEdit **ziel;
    } versionen[] = {
        {"labHKarte", "Heizungskarte Version:", "edtHKarte", &edtHKarte},
        {"labAKarte", "Anodenspannung Karte Version:", "edtAKarte", &edtAKarte},
        {"labG1Karte", "G1-Spannung Karte  Version:", "edtG1Karte", &edtG1Karte},
        {"labG2Karte", "G2-Spannung Karte Version:", "edtG2Karte", &edtG2Karte},
        {"labG3Karte", "G3-Spannung Karte Version:", "edtG3Karte", &edtG3Karte},
        {"labHauptplatine", "Hauptplatine:", "edtHauptplatine", &edtHauptplatine},
    };
    int zeile = 0;
    for (const auto &v : versionen) {
        auto *e = Benannt(new QLineEdit(hw), v.edit);
        // The pattern lets the user type nothing or up to four digits, so 9999 is the largest
        // entry. It restrains typing only: setText from the load method is not cut to it. An empty
        // edit passes here and is judged by the number check on closing.
        e->setMaximumWidth(60);
        // Versions are whole numbers.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
        h->addWidget(BenanntesLabel(hw, v.lab, v.text), zeile, 0);
        h->addWidget(e, zeile, 1);
        *v.ziel = e;
        ++zeile;
    }
    // Only these three cards have a switch-over threshold to propose, so the G2 and G3 versions
    // need no filter.
    for (QLineEdit *e : {edtHKarte, edtAKarte, edtG1Karte})
        e->installEventFilter(this);
    auto *memHw = Benannt(new QPlainTextEdit(hw), "memHardware");
    memHw->setReadOnly(true);
    memHw->setPlainText(QStringLiteral("Unbedingt die richtige Hardwareversionen wählen, da sich die Software  \nansonsten nicht richtig verhält."));
    // After the loop zeile is the number of version rows, 6, so the note spans them all.
    h->addWidget(memHw, 0, 2, zeile, 1);
    spalte->addWidget(hw);

    btnOK = Benannt(new QPushButton(QStringLiteral("&OK"), this), "btnOK");
    btnOK->setAutoDefault(false);
    spalte->addWidget(btnOK, 0, Qt::AlignRight);
    // The button has no saving of its own: accept leads to done, where the work is.
    connect(btnOK, &QPushButton::clicked, this, &TfrmOptionen::btnOKClick);
    // Reacts to each change of the text, typed or set by code, so the heating choices follow the
    // version at once.
    connect(edtHauptplatine, &QLineEdit::textChanged, this, &TfrmOptionen::edtHauptplatineChange);

    FensterKonvention(this, QStringLiteral("Optionen"), Beschriftung::MitTrenner);
}

QRadioButton *TfrmOptionen::modusKnopf(int modus) const
{
    // These numbers are what is stored as the heating mode, and both the load and the store method
    // use this mapping. Renumbering would give saved options another meaning.
    switch (modus) {
    case 0: return rbnGleichstrom;
    case 1: return btnGleichstromMitUmrechung;
    case 2: return rbnWechselstromheizungExtern;
    case 3: return rbnExterneHeizung;
    default: return nullptr;
    }
}

void TfrmOptionen::global_OptionenExecute()
{
    const GeraeteEinstellungen &g = geraet();
    // Another number leaves the choice as it is.
    if (QRadioButton *r = modusKnopf(g.wechselstromheizung))
        r->setChecked(true);
    edtKennlinieGlaettenUnter->setText(ZahlAllgemein(g.kennlinieGlaettenUnter));
    edtGrosserHeizspannungsbereichGenerelleAbV->setText(ZahlAllgemein(g.heizBereichAb));
    edtGrosserAnodenspannungsbereichGenerellAbV->setText(ZahlAllgemein(g.anodenBereichAb));
    edtGrosserG1SpannungsbereichGenerellAbV->setText(ZahlAllgemein(g.g1BereichAb));
    edtProgrammBildbearbeitung->setText(g.programmBildbearbeitung);
    // The settings keep their switches as int: anything but 0 checks the box, and the store method
    // writes back plain 0 or 1.
    chkKurzprotokollEditorLaden->setChecked(g.kurzprotokollEditorLaden != 0);
    edtHKarte->setText(ZahlAllgemein(g.karteVersionH));
    edtAKarte->setText(ZahlAllgemein(g.karteVersionA));
    edtG1Karte->setText(ZahlAllgemein(g.karteVersionG1));
    edtG2Karte->setText(ZahlAllgemein(g.karteVersionG2));
    edtG3Karte->setText(ZahlAllgemein(g.karteVersionG3));
    // Must come after the mode was set above, as the version can overrule it: with a stored mode 3
    // and main board 10, mode 1 ends up checked.
    edtHauptplatine->setText(ZahlAllgemein(g.karteVersionHauptplatine));
    edtHauptplatineChange(); // also when the text stayed the same
    chkBilderanzeigen->setChecked(g.bilderAnzeigen != 0);
    chkVorgabeSpeichernID->setChecked(g.dateinameMitID != 0);
    chkVorgabeSpeichernProzent->setChecked(g.dateinameMitProzent != 0);
    edtVorgabeSpeichernText->setText(g.dateinameText);
    chkVorgabeSpeichernDatum->setChecked(g.dateinameMitDatum != 0);
    chkVorgabeSpeichernZeit->setChecked(g.dateinameMitZeit != 0);
    chkErweiterteAnzeigen->setChecked(g.erweiterteAnzeige != 0);
    chkSchnelltestMitSteilheit->setChecked(g.schnelltestMitSteilheit != 0);
}

bool TfrmOptionen::Optionen_globalExecute()
{
    // The position in this table is the index into w below. A new number needs an entry here, a
    // larger array and loop bound, and its own assignment. The text is the name the user sees in
    // the error message.
    const struct {
        QLineEdit *edit;
        const char *feld;
    } zahlen[] = {
        {edtKennlinieGlaettenUnter, "Kennlinien glätten"},
        {edtGrosserHeizspannungsbereichGenerelleAbV, "Heizspannung  - hi ab"},
        {edtGrosserAnodenspannungsbereichGenerellAbV, "Anodenspannung - hi ab"},
        {edtGrosserG1SpannungsbereichGenerellAbV, "G1-Spannung - hi ab"},
        {edtHKarte, "Heizungskarte Version"},
        {edtAKarte, "Anodenspannung Karte Version"},
        {edtG1Karte, "G1-Spannung Karte Version"},
        {edtG2Karte, "G2-Spannung Karte Version"},
        {edtG3Karte, "G3-Spannung Karte Version"},
        {edtHauptplatine, "Hauptplatine"},
    };
    double w[10];
    for (int i = 0; i < 10; ++i) {
        // The first bad entry in table order is reported and gets the focus; later ones come up at
        // the next attempt to close.
        if (!EingabeNachDouble(zahlen[i].edit->text(), w[i])) {
            Prompt::zeigen(EingabeFehlerMeldung(QString::fromUtf8(zahlen[i].feld), zahlen[i].edit->text()));
            zahlen[i].edit->setFocus();
            return false;
        }
    }
    // From here on nothing can fail. Writing starts only after all ten numbers were read, so the
    // shared settings never hold half of an entry.
    GeraeteEinstellungen &g = geraet();
    // Modes 0 to 3 all have a button, so the pointer is not null here.
    for (int m = 0; m < 4; ++m)
        if (modusKnopf(m)->isChecked())
            g.wechselstromheizung = m;
    g.kennlinieGlaettenUnter = w[0];
    g.heizBereichAb = w[1];
    g.anodenBereichAb = w[2];
    g.g1BereichAb = w[3];
    g.programmBildbearbeitung = edtProgrammBildbearbeitung->text();
    g.kurzprotokollEditorLaden = chkKurzprotokollEditorLaden->isChecked() ? 1 : 0;
    g.karteVersionH = w[4];
    g.karteVersionA = w[5];
    g.karteVersionG1 = w[6];
    g.karteVersionG2 = w[7];
    g.karteVersionG3 = w[8];
    g.karteVersionHauptplatine = w[9];
    // Derived from the version just stored, so the two cannot drift apart: version 4 gives 1,
    // version 3 gives 0.
    g.heizkarteAbVersion4 = g.karteVersionH >= 4.0 ? 1 : 0;
    g.bilderAnzeigen = chkBilderanzeigen->isChecked() ? 1 : 0;
    g.dateinameMitID = chkVorgabeSpeichernID->isChecked() ? 1 : 0;
    g.dateinameMitProzent = chkVorgabeSpeichernProzent->isChecked() ? 1 : 0;
    g.dateinameText = edtVorgabeSpeichernText->text();
    g.dateinameMitDatum = chkVorgabeSpeichernDatum->isChecked() ? 1 : 0;
    g.dateinameMitZeit = chkVorgabeSpeichernZeit->isChecked() ? 1 : 0;
    g.erweiterteAnzeige = chkErweiterteAnzeigen->isChecked() ? 1 : 0;
    g.schnelltestMitSteilheit = chkSchnelltestMitSteilheit->isChecked() ? 1 : 0;
    return true;
}

void TfrmOptionen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events, such as coming back from minimised, are left out, since loading
    // again would discard what the user has typed so far.
    if (!e->spontaneous())
        FormActivate();
}

void TfrmOptionen::FormActivate()
{
    // Loading comes first, so the edits are filled before rows are hidden.
    global_OptionenExecute();
    const GeraeteEinstellungen &g = geraet();
    // Hides label, edit and unit together for a 12-bit card. This follows the stored version, not
    // the edit, so a version typed now changes the rows at the next show. A hidden edit keeps its
    // text and is still checked and stored on closing.
    for (QWidget *w : m_anodenZeile)
        w->setVisible(!Versorgungskarte::IstZwoelfBit(g.karteVersionA));
    for (QWidget *w : m_g1Zeile)
        w->setVisible(!Versorgungskarte::IstZwoelfBit(g.karteVersionG1));
}

void TfrmOptionen::btnOKClick()
{
    accept();
}

void TfrmOptionen::done(int r)
{
    // Leaving a threshold edit by closing checks it as leaving it by the mouse does.
    QWidget *fokus = focusWidget();
    // Has to run before the values are taken over, because the check may replace the text by 0 and
    // that 0 is what must be stored. A click on the OK button has usually moved the focus already;
    // Enter, Esc or the title bar need not.
    if (fokus == edtGrosserHeizspannungsbereichGenerelleAbV)
        edtGrosserHeizspannungsbereichGenerelleAbVExit();
    else if (fokus == edtGrosserAnodenspannungsbereichGenerellAbV)
        edtGrosserAnodenspannungsbereichGenerellAbVExit();
    else if (fokus == edtGrosserG1SpannungsbereichGenerellAbV)
        edtGrosserG1SpannungsbereichGenerellAbVExit();
    // A bad number keeps the window open with nothing taken over.
    if (!Optionen_globalExecute())
        return;
    // Reached only with valid entries, and before the window goes, so the file matches the
    // settings in memory.
    OptionenSpeichern(OptionenDatei());
    // Hiding the window takes the focus from the edit. The flag keeps the event filter from
    // checking the threshold again during that, and it is reset because the dialog can be shown
    // once more.
    m_schliesst = true;
    QDialog::done(r);
    m_schliesst = false;
}

void TfrmOptionen::edtHKarteKeyUp()
{
    // Runs at each key release, so typing "10" first proposes for version 1 and then for version
    // 10. The proposal replaces what stood in the threshold edit. TextNachDouble is used as no
    // message may appear in the middle of typing.
    edtGrosserHeizspannungsbereichGenerelleAbV->setText(
        UmschaltschwelleVorschlag(Umschaltung::Heizung, TextNachDouble(edtHKarte->text())));
}

void TfrmOptionen::edtAKarteKeyUp()
{
    // Also works while the anode row is hidden; the proposed value is then stored unseen on
    // closing.
    edtGrosserAnodenspannungsbereichGenerellAbV->setText(
        UmschaltschwelleVorschlag(Umschaltung::Anode, TextNachDouble(edtAKarte->text())));
}

void TfrmOptionen::edtG1KarteKeyUp()
{
    edtGrosserG1SpannungsbereichGenerellAbV->setText(
        UmschaltschwelleVorschlag(Umschaltung::G1, TextNachDouble(edtG1Karte->text())));
}

void TfrmOptionen::schwellePruefen(QLineEdit *edit, int umschaltung)
{
    // The int is one of the Umschaltung values handed over by the three Exit methods. It selects
    // both the upper limit and the message text.
    const auto u = static_cast<Umschaltung>(umschaltung);
    if (UmschaltschwelleZulaessig(TextNachDouble(edit->text()), UmschaltungMaximum(u)))
        return;
    Prompt::zeigen(UmschaltschwelleFehlermeldung(u));
    // 0 is the neutral value: no early switch-over, only the normal range settings apply.
    edit->setText(QStringLiteral("0"));
}

void TfrmOptionen::edtGrosserHeizspannungsbereichGenerelleAbVExit()
{
    // Called from the event filter and from done, so both ways of leaving the edit apply the same
    // limit.
    schwellePruefen(edtGrosserHeizspannungsbereichGenerelleAbV, static_cast<int>(Umschaltung::Heizung));
}

void TfrmOptionen::edtGrosserAnodenspannungsbereichGenerellAbVExit()
{
    schwellePruefen(edtGrosserAnodenspannungsbereichGenerellAbV, static_cast<int>(Umschaltung::Anode));
}

void TfrmOptionen::edtGrosserG1SpannungsbereichGenerellAbVExit()
{
    schwellePruefen(edtGrosserG1SpannungsbereichGenerellAbV, static_cast<int>(Umschaltung::G1));
}

void TfrmOptionen::edtHauptplatineChange()
{
    // The limit itself belongs to the new boards: 9 keeps all four choices, 10 leaves two.
    const bool neu = TextNachDouble(edtHauptplatine->text()) >= 10.0;
    // The choice has to move before the buttons are disabled: a disabled radio button stays
    // checked, and its mode would be stored on closing.
    if (neu && (rbnWechselstromheizungExtern->isChecked() || rbnExterneHeizung->isChecked()))
        btnGleichstromMitUmrechung->setChecked(true);
    // Going back below 10 makes both choices available again but does not bring back the one that
    // was checked before.
    rbnWechselstromheizungExtern->setEnabled(!neu);
    rbnExterneHeizung->setEnabled(!neu);
}

void TfrmOptionen::edtProgrammBildbearbeitungDblClick()
{
    // Programs carry no ".exe" here: the filter keeps its caption and matches any file.
    const QString datei = Prompt::aktuell().dateiOeffnen(QString(), QString(), QStringLiteral("Progamm/App (*)"));
    // An empty name, as when nothing was chosen, keeps the present entry.
    if (!datei.isEmpty())
        edtProgrammBildbearbeitung->setText(datei);
}

bool TfrmOptionen::eventFilter(QObject *o, QEvent *e)
{
    // The release is used, not the press: a filter sees the press before the edit has taken the
    // key, so the text would still lack the new digit.
    if (e->type() == QEvent::KeyRelease) {
        if (o == edtHKarte)
            edtHKarteKeyUp();
        else if (o == edtAKarte)
            edtAKarteKeyUp();
        else if (o == edtG1Karte)
            edtG1KarteKeyUp();
    } else if (e->type() == QEvent::FocusOut && !m_schliesst) {
        // Any loss of focus counts, also by switching to another window, except while done is
        // closing the dialog.
        if (o == edtGrosserHeizspannungsbereichGenerelleAbV)
            edtGrosserHeizspannungsbereichGenerelleAbVExit();
        else if (o == edtGrosserAnodenspannungsbereichGenerellAbV)
            edtGrosserAnodenspannungsbereichGenerellAbVExit();
        else if (o == edtGrosserG1SpannungsbereichGenerellAbV)
            edtGrosserG1SpannungsbereichGenerellAbVExit();
    } else if (e->type() == QEvent::MouseButtonDblClick && o == edtProgrammBildbearbeitung) {
        edtProgrammBildbearbeitungDblClick();
    }
    // The filter only watches. Passing the event on lets the edits handle keys and focus as usual;
    // returning true would swallow it.
    return QDialog::eventFilter(o, e);
}
