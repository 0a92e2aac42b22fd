/*
 * Lights the symbols of a nixie tube one after another, or a single one by a click, and for plain
 * nixies measures the current and works out the burning voltage. FormActivate takes the electrical
 * data and the symbols from the tube-data grid and fills the table. A click or the series then
 * sets spalte and zeile and calls KathodeTestenExecute, which hands the row to symbolNixie or
 * symbolBiquinaer. Each pause in these goes through wartenGeprueft, which is where a stop, a close
 * or an abort reason takes effect. The narrow kLinie column keeps the line number of every symbol,
 * so the table may be sorted without losing the pin.
 */
#include "tester/special/TfrmValdrixNixie.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "common/zahleingabe.h"
#include "platform/drehschalter.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/protokoll.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/schaltzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/schalten.h"
#include "tester/core/messmodell.h"
#include "tester/special/spezialhilfen.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/special/fensterteile.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Columns of the table. kLinie holds the line number that gives the pin to switch, as well as the
// key for sorting back.
constexpr int kSymbol = 1, kStrom = 2, kBrenn = 3, kLinie = 4;
constexpr int kZeilen = 18; // 17 symbol lines
// A row index beyond the table's 18 rows. Putting it into laufIndex ends the series loop at its
// next test, even after the loop has added 1.
constexpr int kStopp = 99;

QString T(int n)
{
    return Meldungstext(n);
}

void log(const QString &zeile)
{
    // Without a main environment the line is dropped; the test itself runs on.
    if (PruefUmgebung *h = hauptUmgebung())
        h->meldung(zeile);
}

bool anode(const QString &symbol)
{
    // Trimming is needed for biquinary tubes: FormActivate appends ten blanks to the first symbol,
    // so an anode's cell can read "A1" followed by blanks.
    const QString s = symbol.trimmed();
    return s == QLatin1String("A1") || s == QLatin1String("A2");
}

} // namespace

TfrmValdrixNixie::TfrmValdrixNixie(QWidget *parent) : AnzeigeroehrenFenster(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixNixie::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixNixie"));
    setWindowTitle(QStringLiteral(" - Nixieröhrentester"));
    auto *l = new QVBoxLayout(this);
    auto *titel = new QLabel(QStringLiteral("Nixie - Tester"), this);
    titel->setObjectName(QStringLiteral("Label1"));
    QFont f = titel->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    titel->setFont(f);
    l->addWidget(titel);

    auto *mitte = new QHBoxLayout;
    grdNixie = new GridWidget(this, 5, kZeilen, 1, 1);
    grdNixie->setObjectName(QStringLiteral("grdNixie"));
    grdNixie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const char *const koepfe[5] = {".", "Symbol", "Kathodenstrom", "Brennspannung", ""};
    for (int c = 0; c < 5; ++c)
        grdNixie->setCell(c, 0, QString::fromUtf8(koepfe[c]));
    // Narrowed to one pixel instead of removed, because the tests and the sorting read this
    // column.
    grdNixie->setColumnWidth(kLinie, 1);
    grdNixie->setMinimumWidth(380);
    mitte->addWidget(grdNixie, 1);

    auto *rechts = new QGridLayout;
    int z = 0;
    // Adds one row of caption, field and unit to the right-hand grid. The row counter z is shared
    // with the widgets placed below, so the order of the calls is the order on screen.
    auto edit = [&](QLineEdit *&e, const char *name, const QString &label, const QString &einheit, const QString &start) {
        e = new QLineEdit(start, this);
        e->setObjectName(QString::fromLatin1(name));
        // The caption is named after the edit ("lab" for "edt") so that a language file reaches it.
        auto *beschriftung = new QLabel(label, this);
        beschriftung->setObjectName(QStringLiteral("lab") + QString::fromLatin1(name).mid(3));
        rechts->addWidget(beschriftung, z, 0);
        rechts->addWidget(e, z, 1);
        auto *einheitLabel = new QLabel(einheit, this);
        // From "edtUBrenn" come "labUBrenn" for the caption and "labUBrennEinheit" for the unit,
        // so both can be addressed by name.
        einheitLabel->setObjectName(beschriftung->objectName() + QStringLiteral("Einheit"));
        rechts->addWidget(einheitLabel, z, 2);
        ++z;
    };
    edit(edtBetriebsspannung, "edtBetriebsspannung", QStringLiteral("Betriebsspannung:"), QStringLiteral("V"), QStringLiteral("0,0"));
    edit(edtVorwiderstand, "edtVorwiderstand", QStringLiteral("Vorwiderstand:"), QStringLiteral("KOhm"), QStringLiteral("0,00"));
    edit(edtUBrenn, "edtUBrenn", QStringLiteral("Brennspannung:"), QStringLiteral("V"), QString());
    edtUBrenn->setReadOnly(true);
    auto *labSoll = new QLabel(QStringLiteral("Soll-Kathodenstrom:"), this);
    labSoll->setObjectName(QStringLiteral("labSollKathodenstromText"));
    rechts->addWidget(labSoll, z, 0);
    labSollKathodenstrom = new QLabel(QStringLiteral("-"), this);
    labSollKathodenstrom->setObjectName(QStringLiteral("labSollKathodenstrom"));
    rechts->addWidget(labSollKathodenstrom, z++, 1);
    auto radio = [&](QRadioButton *&b, const char *name, const QString &text) {
        b = new QRadioButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        rechts->addWidget(b, z++, 0, 1, 3);
    };
    // Radio buttons with the same parent exclude each other. The tube kind has its own parent
    // widget so that it stays independent of the sort order.
    auto *artGruppe = new QWidget(this);
    auto *artLayout = new QVBoxLayout(artGruppe);
    rbnNixie = new QRadioButton(QStringLiteral("Nixie"), artGruppe);
    rbnNixie->setObjectName(QStringLiteral("rbnNixie"));
    rbnBiquinaerNixie = new QRadioButton(QStringLiteral("biquinär Nixie"), artGruppe);
    rbnBiquinaerNixie->setObjectName(QStringLiteral("rbnBiquinaerNixie"));
    artLayout->addWidget(rbnNixie);
    artLayout->addWidget(rbnBiquinaerNixie);
    rbnNixie->setChecked(true);
    // The kind follows from the tube data in FormActivate; the buttons only show it.
    rbnNixie->setEnabled(false);
    rbnBiquinaerNixie->setEnabled(false);
    rechts->addWidget(artGruppe, z++, 0, 1, 3);
    radio(rbnSortPin, "rbnSortPin", QStringLiteral("*)"));
    radio(rbnSortAsscii, "rbnSortAsscii", QStringLiteral("*)"));
    auto *sortierung = new QButtonGroup(this);
    sortierung->addButton(rbnSortPin);
    sortierung->addButton(rbnSortAsscii);
    // Checked before the signals are connected below, so building the window does not sort the
    // still empty table.
    rbnSortPin->setChecked(true);
    auto *labSortierung = new QLabel(QStringLiteral("*) Sortier- und Prüfreihenfolge"), this);
    labSortierung->setObjectName(QStringLiteral("labSortierung"));
    rechts->addWidget(labSortierung, z++, 0, 1, 3);
    swiDelay = new Drehschalter(this);
    swiDelay->setObjectName(QStringLiteral("swiDelay"));
    swiDelay->setCaption(QStringLiteral("Zeit pro Symbol [s]"));
    // The order must match the milliseconds in wartezeit(), which uses the switch's index and not
    // its text.
    swiDelay->setItems({QStringLiteral("0,5"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")});
    swiDelay->setIndex(1);
    rechts->addWidget(swiDelay, z++, 0, 1, 3);
    mitte->addLayout(rechts);
    l->addLayout(mitte, 1);

    auto *labEinzeln = new QLabel(QStringLiteral("Zum Test eines einzelnen Symbols, dieses auf der Spalte Symbol anklicken."), this);
    labEinzeln->setObjectName(QStringLiteral("labEinzelnesSymbol"));
    l->addWidget(labEinzeln);
    auto *box = new QLabel(QStringLiteral("Für Nixie Röhren sind spezielle Fassungsboxen erforderlich!"), this);
    box->setObjectName(QStringLiteral("labFassungsbox"));
    box->setStyleSheet(QStringLiteral("color: red"));
    l->addWidget(box);
    auto *knoepfe = new QHBoxLayout;
    btnAlleTesten = KnopfInReihe(this, knoepfe, "btnAlleTesten", QStringLiteral("&alle Symbole testen"));
    btnStop = KnopfInReihe(this, knoepfe, "btnStop", QStringLiteral("STOP (Esc)"));
    btnOK = KnopfInReihe(this, knoepfe, "btnOK", QStringLiteral("be&enden"));
    btnStop->setStyleSheet(QStringLiteral("color: red"));
    btnStop->setEnabled(false);
    l->addLayout(knoepfe);

    // cellClicked delivers row and column, while grdNixieClickCell takes the column first.
    connect(grdNixie, &QTableWidget::cellClicked, this, [this](int r, int c) { grdNixieClickCell(c, r); });
    connect(btnAlleTesten, &QPushButton::clicked, this, &TfrmValdrixNixie::btnAlleTestenClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmValdrixNixie::btnStopClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmValdrixNixie::btnOKClick);
    // toggled also fires for the button being switched off. Reacting only to the one switched on
    // gives a single sort per change.
    connect(rbnSortPin, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnSortPinClick();
    });
    connect(rbnSortAsscii, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            rbnSortAssciiClick();
    });

    resize(760, 600);
    FensterKonvention(this, QStringLiteral("Nixie"), Beschriftung::Direkt);
    // The table's fonts follow the screen height H : 768.
    if (SkalierungAktiv())
        GridSchriftenSkalieren(grdNixie, SkalierungZaehler() + 10, SkalierungNenner());
}

void TfrmValdrixNixie::FormActivate()
{
    PruefUmgebung *h = hauptUmgebung();
    if (!h)
        return;
    const StringGrid &d = messmodell().roehrenDaten();
    // Operating voltage, burning voltage, IKmin, IKmax, series resistor: numbers or nothing
    // is switched.
    const int zeilen[5] = {25, 30, 27, 28, 32};
    // Filled in the order of zeilen, which the names ub to rv below rely on; both must be changed
    // together.
    double w[5] = {};
    for (int i = 0; i < 5; ++i)
        if (!EingabeNachDouble(d.cell(1, zeilen[i]), w[i])) {
            // While this flag is set, KathodeTestenExecute and btnAlleTestenClick refuse to switch
            // anything. The return comes before the table is refilled.
            m_datenFehler = true;
            Prompt::zeigen(QStringLiteral("'") + d.cell(1, zeilen[i]) + QStringLiteral("' ist kein gültiger Gleitkommawert"));
            return;
        }
    m_datenFehler = false;
    const double ub = w[0], ubrenn = w[1], ikMin = w[2], ikMax = w[3], rv = w[4];

    // Row 0 and column 4 name no symbol, so KathodeTestenExecute does nothing until a symbol has
    // been chosen.
    zeile = 0;
    spalte = 4;
    // Results and symbols of the previous tube are cleared, as a test writes only the row it has
    // measured.
    for (int r = 1; r < kZeilen; ++r)
        for (int c = 1; c < 5; ++c)
            grdNixie->setCell(c, r, QString());
    const bool bi = d.cell(2, 1) == QLatin1String("Nixie bi");
    rbnBiquinaerNixie->setChecked(bi);
    rbnNixie->setChecked(!bi);
    // A biquinary test measures nothing, so its two result columns shrink to one pixel.
    grdNixie->setColumnWidth(kStrom, bi ? 1 : 101);
    grdNixie->setColumnWidth(kBrenn, bi ? 1 : 108);
    for (int n = 1; n <= 10; ++n) {
        QString s = d.cell(1, n + 3);
        if (bi)
            s += QString(10, QLatin1Char(' ')) + d.cell(2, n + 3);
        grdNixie->setCell(kSymbol, n, s.trimmed().isEmpty() ? QString() : s);
        if (n + 10 < kZeilen) {
            const QString s3 = d.cell(3, n + 3);
            grdNixie->setCell(kSymbol, n + 10, s3.trimmed().isEmpty() ? QString() : s3);
        }
    }
    // Numbered afresh, because a sort for the previous tube may have left the rows in another
    // order.
    for (int r = 1; r < kZeilen; ++r)
        grdNixie->setCell(kLinie, r, QString::number(r));
    rbnSortPin->setChecked(true);

    edtVorwiderstand->setText(d.cell(1, 32));
    edtUBrenn->setText(d.cell(1, 30));
    edtBetriebsspannung->setText(d.cell(1, 25));
    labSollKathodenstrom->setText(d.cell(1, 27) + T(357) + d.cell(1, 28));
    // Without a given series resistor it is worked out from the voltage drop and the target
    // current. With 170 V supply, 140 V burning voltage and 1.5 to 2.5 mA, the mean is 2 mA and
    // the field shows 30 V / 2 mA = 15 kOhm.
    if (rv == 0.0) {
        double i = (ikMin + ikMax) / 2.0;
        // If only one limit is given, the mean would be half of it and the resistor twice too
        // large, so that limit is used alone. With neither, the division is skipped and a message
        // appears.
        if (ikMin != 0.0 && ikMax == 0.0)
            i = ikMin;
        else if (ikMin == 0.0 && ikMax != 0.0)
            i = ikMax;
        if (i != 0.0)
            edtVorwiderstand->setText(FestkommaText((ub - ubrenn) / i, 15, 2));
        else
            Prompt::zeigen(QStringLiteral("Fehler: Weder Vorwiderstand, noch IKmin, noch IKmax angegeben!"));
    }
}

int TfrmValdrixNixie::wartezeit() const
{
    static const int zeiten[4] = {500, 1000, 2000, 4000};
    // Clamped so that an index outside the four positions still picks an entry: -1 gives 500 ms, 4
    // gives 4000 ms.
    return zeiten[std::clamp(swiDelay->index(), 0, 3)];
}

bool TfrmValdrixNixie::wartenGeprueft(int ms)
{
    // True means the caller may go on. After false everything is already off, and the caller must
    // return without sending anything more, or it would switch a supply on again after the stop.
    WartenMs(ms);
    // Closed or stopped meanwhile, or a reason of the shared rule: the symbol goes no
    // further and everything is off.
    if (m_offen && m_wache.laeuft() && !m_wache.pruefen(HauptUmgebung()))
        return true;
    MidiSenden(Protokoll::kAllesAus, 0);
    return false;
}

void TfrmValdrixNixie::grdNixieClickCell(int c, int r)
{
    // Ignored during a run: spalte and zeile belong to the series then, and a click would redirect
    // the symbol under test.
    if (m_wache.laeuft())
        return;
    spalte = c;
    zeile = r;
    // One symbol: it stays lit for the operator to look at; the next symbol or the close
    // switches it off.
    Laufwache::Abschnitt abschnitt(m_wache);
    // An abort reason left from an earlier run is cleared before the new one begins, so that it
    // does not end this run at its first wait.
    AbbruchSetzen(0);
    m_wache.beginnen("TfrmValdrixNixie");
    KathodeTestenExecute();
    m_wache.beenden(Laufwache::Grund::Fertig);
}

void TfrmValdrixNixie::KathodeTestenExecute()
{
    // Refuses unusable tube data, the heading row and clicks outside the symbol column. The
    // callers rely on this and pass on whatever was clicked.
    if (m_datenFehler || spalte != kSymbol || zeile < 1 || zeile >= kZeilen)
        return;
    // The switching state for this tube kind.
    roehre().hatG2 = 1;
    MagischesAugeSetzen(false);
    schaltung().letzterG2Wert8 = 0;
    if (rbnBiquinaerNixie->isChecked()) {
        schaltung().letzterAnodenwert8 = 0;
        symbolBiquinaer(zeile);
    } else {
        symbolNixie(zeile);
    }
}

// Returns false only when a wait was broken off. A line that is passed over counts as done, so a
// series simply goes on to the next one.
bool TfrmValdrixNixie::symbolNixie(int r)
{
    const GeraeteEinstellungen &g = geraet();
    RoehrenDaten &rd = roehre();
    // The symbol clicked before may still be lit. Without this and the relay wait, two cathodes
    // would be connected at once.
    MidiSenden(Protokoll::kAllesAus, 0);
    log(T(358));
    if (!wartenGeprueft(g.delayRelais))
        return false;
    const QString s = grdNixie->cell(kSymbol, r);
    if (s.isEmpty() || anode(s)) {
        log(T(359) + QString::number(r) + QStringLiteral(" ") + T(693) + QStringLiteral(" (") + s.trimmed() + QStringLiteral(")"));
        log(QString());
        return true;
    }
    int k = static_cast<int>(TextNachDouble(grdNixie->cell(kLinie, r)));
    if (k > 9) {
        // Lines 10 and up: the socket box switches over while the heater supply has 12.75 V.
        rd.uh = 12.75;
        schaltung().regelungH = 0;
        // The soft start is suppressed for this one call and allowed again right after it, so
        // later heater switching is not affected.
        schaltung().softstartUnterdrueckt = 1;
        Schalten(Schaltaktion::Heizung);
        schaltung().softstartUnterdrueckt = 0;
        if (!wartenGeprueft(g.delayRelais))
            return false;
        k -= 9;
    }
    MidiSenden(k, 2);
    log(T(359) + QString::number(k) + QStringLiteral(" ") + T(692) + QString::number(k) + QStringLiteral(") ") + T(360));
    // Pin 10 feeds the anode here, with the same value 16 that symbolBiquinaer gives to A1 and A2.
    // Cathode and anode are both connected before the voltage comes on below.
    MidiSenden(Protokoll::kPinRelais10, 16);
    log(T(361));
    // Read from the field for every symbol, so a voltage changed by the operator applies from the
    // next symbol on.
    rd.ug2 = TextNachDouble(edtBetriebsspannung->text());
    Schalten(Schaltaktion::G2);
    const int t = wartezeit();
    log(T(362) + QStringLiteral(" ") + ZahlAllgemein(t * 0.001) + QStringLiteral(" s"));
    if (!wartenGeprueft(t))
        return false;
    // Read only after the full display time, when the current has had time to settle. A broken
    // wait has returned already, so no reading of a switched-off tube gets into the table.
    const double ig2 = verbindung().ig2;
    grdNixie->setCell(kStrom, r, ZahlAllgemein(ig2));
    // Burning voltage is the supply less the drop across the series resistor; kOhm times mA gives
    // volts. With 170 V, 15 kOhm and 2 mA this is 170 - 30 = 140 V.
    grdNixie->setCell(kBrenn, r, ZahlAllgemein(rd.ug2 - TextNachDouble(edtVorwiderstand->text()) * ig2));
    log(T(363));
    log(QString());
    return true;
}

bool TfrmValdrixNixie::symbolBiquinaer(int r)
{
    const GeraeteEinstellungen &g = geraet();
    RoehrenDaten &rd = roehre();
    // The anodes' lines; lines above 10 have no pin of their own and count as not found.
    int a1 = 0, a2 = 0;
    for (int z = 1; z < kZeilen; ++z) {
        // The anodes are searched by their text, since sorting can put them in any row. If a name
        // occurs twice, the later row decides.
        const QString s = grdNixie->cell(kSymbol, z).trimmed();
        const int linie = static_cast<int>(TextNachDouble(grdNixie->cell(kLinie, z)));
        if (s == QLatin1String("A1"))
            a1 = linie <= 10 ? linie : 0;
        if (s == QLatin1String("A2"))
            a2 = linie <= 10 ? linie : 0;
    }
    if (a1 == 0 || a2 == 0) {
        Prompt::zeigen(QStringLiteral("anode 1 or anode 2 not found"));
        return true;
    }
    if (spalte == kSymbol) {
        MidiSenden(Protokoll::kAllesAus, 0);
        log(T(358));
        if (!wartenGeprueft(g.delayRelais))
            return false;
    }
    const QString s = grdNixie->cell(kSymbol, r);
    const int k = static_cast<int>(TextNachDouble(grdNixie->cell(kLinie, r)));
    // A line above 10 would go out as a supply command (11 to 17): it is passed over.
    if (s.isEmpty() || anode(s) || k > 10) {
        log(T(359) + QString::number(r) + QStringLiteral(" ") + T(693) + QStringLiteral(" (") + s.trimmed() + QStringLiteral(")"));
        log(QString());
        return true;
    }
    // The cathode stays connected for both halves of the test. Its two symbols are told apart by
    // the anode alone, first A1 and then A2.
    MidiSenden(k, 2);
    log(T(359) + QString::number(k) + QStringLiteral(" ") + T(692) + QString::number(k) + QStringLiteral(") ") + T(360));
    MidiSenden(a1, 16);
    log(QStringLiteral("A1"));
    rd.ug2 = TextNachDouble(edtBetriebsspannung->text());
    Schalten(Schaltaktion::G2);
    int t = wartezeit();
    log(T(362) + QStringLiteral(" ") + ZahlAllgemein(t * 0.001) + QStringLiteral(" s"));
    if (!wartenGeprueft(t))
        return false;
    // A1 is released and given the relay delay before A2 is connected, so the two anodes are not
    // live together. The G2 supply stays on meanwhile.
    MidiSenden(a1, 0);
    if (!wartenGeprueft(g.delayRelais))
        return false;
    MidiSenden(a2, 16);
    log(QStringLiteral("A2"));
    // Asked again, so turning the switch while A1 is lit already changes the time for A2.
    t = wartezeit();
    log(T(362) + QStringLiteral(" ") + ZahlAllgemein(t * 0.001) + QStringLiteral(" s"));
    if (!wartenGeprueft(t))
        return false;
    log(QString());
    return true;
}

void TfrmValdrixNixie::btnAlleTestenClick()
{
    if (m_datenFehler)
        return;
    // A symbol started by a click may still be in its wait; a series must not begin inside it.
    if (m_wache.laeuft())
        return;
    Laufwache::Abschnitt abschnitt(m_wache);
    btnAlleTesten->setEnabled(false);
    btnStop->setEnabled(true);
    AbbruchSetzen(0);
    m_wache.beginnen("TfrmValdrixNixie");
    spalte = kSymbol;
    laufIndex = 1;
    // Goes through the rows as they stand, which makes the chosen sort order the test order as
    // well. The second condition ends the loop after STOP or a close.
    while (laufIndex < grdNixie->rowCount() && m_wache.laeuft()) {
        grdNixie->setCurrentCell(laufIndex, kSymbol);
        spalte = kSymbol;
        zeile = laufIndex;
        KathodeTestenExecute();
        // The check after each symbol also catches an abort that came up while a line was passed
        // over without any wait.
        if (m_wache.pruefen(HauptUmgebung()))
            laufIndex = kStopp;
        ++laufIndex;
    }
    m_wache.beenden(Laufwache::Grund::Fertig);
    // Unlike a single clicked symbol, the last one of a series does not stay lit.
    MidiSenden(Protokoll::kAllesAus, 0);
    // Back to a column without symbols, so that nothing is tested until the next choice.
    spalte = 4;
    btnAlleTesten->setEnabled(true);
    btnStop->setEnabled(false);
}

void TfrmValdrixNixie::btnStopClick()
{
    // Only marks the run as ended. The symbol in progress notices it when its wait returns, and
    // wartenGeprueft then switches everything off.
    laufIndex = kStopp;
    m_wache.beenden(Laufwache::Grund::Stopp);
}

bool TfrmValdrixNixie::FormKeyDown(int taste)
{
    if (taste != Qt::Key_Escape)
        return false;
    // Escape acts as STOP and not as a close; true reports the key as used.
    btnStopClick();
    return true;
}

void TfrmValdrixNixie::btnOKClick()
{
    laufIndex = kStopp;
    // The supply goes off before the window starts to close.
    MidiSenden(Protokoll::kAllesAus, 0);
    close();
}

void TfrmValdrixNixie::FormClose()
{
    if (!schliessenFaellig())
        return;
    // However the window closes: a series stops and the anode and heater go off.
    laufIndex = kStopp;
    // A symbol still waiting finds the run ended, so it connects nothing more after the all-off
    // below.
    m_wache.beenden(Laufwache::Grund::Fenster);
    MidiSenden(Protokoll::kAllesAus, 0);
    rbnSortPin->setChecked(true);
    // Called directly as well, because setChecked sends no signal when the button is already on,
    // and the table would then keep its order.
    rbnSortPinClick();
}

void TfrmValdrixNixie::rbnSortPinClick()
{
    GridSortieren(*grdNixie, kLinie, GridSortArt::Zahl, 1, kZeilen - 1, TextNachDouble);
}

void TfrmValdrixNixie::rbnSortAssciiClick()
{
    // The line number has to travel with its symbol here, since the tests take the pin from it.
    GridSortieren(*grdNixie, kSymbol, GridSortArt::Alphabetisch, 1, kZeilen - 1);
}
