/*
 * Runs down a fixed table of bus addresses and shows in a grid which parts answer the tester. The
 * table gives the grid its size and its rows: entry i stands in row i + 1, below the captions.
 * FormActivate fills the rows at each opening and lets the test start only with suitable firmware.
 * btnTestClick then takes the address back out of the grid, sends it and, after a short wait,
 * reads the reply flag in the shared connection state. Closing the window clears m_offen, which a
 * running test looks at after each query.
 */
#include "tester/device/TfrmI2CSlaves.h"
#include "tester/core/laufabbruch.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "platform/gridwidget.h"
#include "tester/core/protokoll.h"
#include "tester/core/verbindung.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/pruefumgebung.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The reply flag before an answer came.
constexpr int kKeineAntwort = 99;
} // namespace

const QList<I2CSlave> &I2CSlaves()
{
    // The addresses are the 8-bit form, so they are even: 158 is the 7-bit address 79 shifted left
    // by one. The order here is the order of the rows and of the queries.
    static const QList<I2CSlave> slaves = {
        {158, "LM75", "temperature sensor"},
        {156, "DAC121C085", "DAC H card"},
        {154, "DAC121C085", "DAC A card"},
        {18, "DAC121C085", "DAC G1 card"},
        {16, "DAC121C085", "DAC G2 card"},
        {20, "DAC121C085", "DAC G3 card"},
        {64, "PCF8574", "port expander relay card 1"},
        {66, "PCF8574", "port expander relay card 2"},
        {68, "PCF8574", "port expander relay card 3"},
        {70, "PCF8574", "port expander relay card 4"},
        {72, "PCF8574", "port expander relay card 5"},
        {74, "PCF8574", "port expander relay card 6"},
        {76, "PCF8574", "port expander relay card 7"},
        {78, "PCF8574", "port expander relay card 8"},
        {112, "PCF8574 A", "port expander relay card 9"},
        {114, "PCF8574 A", "port expander relay card 10"},
    };
    return slaves;
}

bool I2CTestMoeglich(int firmwareByte)
{
    // The gap is intended: 99 passes, 100 and 101 do not, 102 passes again.
    return (firmwareByte >= 96 && firmwareByte <= 99) || firmwareByte >= 102;
}

TfrmI2CSlaves::TfrmI2CSlaves(QWidget *parent) : QDialog(parent)
{
    // Until the lambda has run the control pointers are null, so FormActivate and btnTestClick
    // must not be called before it.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmI2CSlaves::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmI2CSlaves"));
    setWindowTitle(QStringLiteral(" - Test I²C Slaves"));
    auto *spalte = new QVBoxLayout(this);
    auto *kopf = new QLabel(QStringLiteral("testen, ob die I²C Bausteine (Slaves) angesprochen werden können"), this);
    kopf->setObjectName(QStringLiteral("labUeberschrift"));
    spalte->addWidget(kopf);
    // 16 parts plus the caption row give 17 rows. A new table entry gets its row and its query
    // without a change here.
    grdI2CSlaves = new GridWidget(this, 4, static_cast<int>(I2CSlaves().size()) + 1, 0, 1);
    grdI2CSlaves->setObjectName(QStringLiteral("grdI2CSlaves"));
    grdI2CSlaves->setProperty("vclKlasse", QStringLiteral("TAdvColumnGrid"));
    grdI2CSlaves->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const char *koepfe[4] = {"I²C -adress", "component", "function", "status"};
    const int breiten[4] = {80, 100, 200, 90};
    for (int c = 0; c < 4; ++c) {
        grdI2CSlaves->setCell(c, 0, QString::fromUtf8(koepfe[c]));
        grdI2CSlaves->setColumnWidth(c, breiten[c]);
    }
    spalte->addWidget(grdI2CSlaves, 1);
    labFirmware = new QLabel(
        QStringLiteral("Test nicht möglich: Firmware >= 9.6 (für Hardware V9x) oder >=V10.2 (für Hardware V10x) erforderlich"), this);
    labFirmware->setObjectName(QStringLiteral("labFirmware"));
    labFirmware->setWordWrap(true);
    labFirmware->hide();
    spalte->addWidget(labFirmware);
    auto *unten = new QHBoxLayout;
    btnTest = new QPushButton(QStringLiteral("Test"), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    // Without this the Enter key would press the button, as push buttons in a QDialog are
    // auto-default.
    btnTest->setAutoDefault(false);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    unten->addWidget(btnTest);
    unten->addStretch();
    unten->addWidget(btnOK);
    spalte->addLayout(unten);
    connect(btnTest, &QPushButton::clicked, this, &TfrmI2CSlaves::btnTestClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 520);
    FensterKonvention(this, QStringLiteral("I2CSlaves"), Beschriftung::Direkt);
}

void TfrmI2CSlaves::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example after minimising. They must
    // not refill the grid, as that would wipe the results on display.
    if (!e->spontaneous() && !m_offen) {
        m_offen = true;
        FormActivate();
    }
}

void TfrmI2CSlaves::FormActivate()
{
    const QList<I2CSlave> &slaves = I2CSlaves();
    for (int i = 0; i < slaves.size(); ++i) {
        grdI2CSlaves->setCell(0, i + 1, QString::number(slaves[i].adresse));
        grdI2CSlaves->setCell(1, i + 1, QString::fromLatin1(slaves[i].baustein));
        grdI2CSlaves->setCell(2, i + 1, QString::fromLatin1(slaves[i].funktion));
        // The results of an earlier opening are cleared, as the window object may be shown again.
        grdI2CSlaves->setCell(3, i + 1, QString());
        grdI2CSlaves->setCellColor(3, i + 1, Qt::white);
    }
    const bool moeglich = I2CTestMoeglich(verbindung().firmwareByte);
    btnTest->setEnabled(moeglich);
    labFirmware->setVisible(!moeglich);
}

void TfrmI2CSlaves::btnTestClick()
{
    // A second start during a run would overwrite the one reply flag both runs wait for.
    if (m_laeuft)
        return;
    SchaltLauf lauf("I2CTest");
    m_laeuft = true;
    // Held by reference, since the loop needs the flag as it stands after each wait.
    const VerbindungsZustand &v = verbindung();
    AbbruchSetzen(0);
    bool abgebrochen = false;
    for (int zeile = 1; zeile < grdI2CSlaves->rowCount(); ++zeile) {
        grdI2CSlaves->setCell(3, zeile, QString());
        grdI2CSlaves->setCellColor(3, zeile, Qt::white);
        // Reset before sending, so the answer of the row before cannot count for this one. If 99
        // is still there after the wait, nothing came.
        I2cAntwortSetzen(kKeineAntwort);
        // The address goes through the text buffer: row 1 puts "158" there and PufferNachInt
        // supplies the number to send. The two lines must stay in this order.
        TextNachPuffer(grdI2CSlaves->cell(0, zeile));
        MidiSenden(Protokoll::kI2CAbfrage, PufferNachInt());
        WartenMs(50);
        if (v.i2cAntwort == 0) {
            grdI2CSlaves->setCell(3, zeile, QStringLiteral("o.k."));
            grdI2CSlaves->setCellColor(3, zeile, QColor(0, 255, 0));
        } else {
            // 1 is an answer other than success and shows "?"; whatever else is not 0, such as the
            // untouched 99, shows "no answer".
            grdI2CSlaves->setCell(3, zeile, v.i2cAntwort == 1 ? QStringLiteral("?") : QStringLiteral("no answer"));
            grdI2CSlaves->setCellColor(3, zeile, Qt::red);
        }
        // The window closed, the program ends or the link failed: no more queries.
        if (!m_offen || ProgrammEndet()) {
            abgebrochen = true;
            break;
        }
        // Without a main environment there is no abort status to ask for, and the run goes on.
        if (PruefUmgebung *h = hauptUmgebung(); h && AbbruchStatusPruefen(*h) == 1) {
            abgebrochen = true;
            break;
        }
    }
    // Ended before its last query (Esc, the window's close, a report of the tester): the
    // tester is left all off, as every procedure leaves it.
    if (abgebrochen)
        MidiSenden(Protokoll::kAllesAus, 0);
    m_laeuft = false;
}

void TfrmI2CSlaves::done(int r)
{
    // Cleared before the base class closes the window: a running test stops at its next check, and
    // the next show fills the grid anew.
    m_offen = false;
    QDialog::done(r);
}
