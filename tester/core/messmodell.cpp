/*
 * Holds the tables, memos and selection of the measurement in one shared object and announces
 * changes to them. The grids report their own cell and size changes, which the constructor
 * forwards together with the table they belong to; memo writes all end in memoTextSetzen, and the
 * row and system setters signal for themselves. Setting a memo, the row or a system to the value
 * it already has sends nothing. zuruecksetzen brings the same object back to its start state and
 * also completes the construction.
 */
#include "tester/core/messmodell.h"

namespace {

struct TabellenForm {
    const char *name;
    // For grdRoehrenDaten the values 4, 67, 1, 2 mean 4 columns and 67 rows, of which 1 column and
    // 2 rows are fixed.
    int spalten, zeilen, fixeSpalten, fixeZeilen;
};

// In the order of Messmodell::Tabelle. The system-type tables are filled by the start-up
// from the tube-type table below their heading row.
constexpr TabellenForm kTabellenFormen[Messmodell::kTabellen] = {
    {"grdRoehrenDaten", 4, 67, 1, 2}, {"grdPinCheck", 22, 2, 0, 1}, {"grdPinSchiene", 22, 2, 0, 1},
    {"grdNameSchiene", 8, 2, 0, 1},   {"grdTest", 26, 2, 0, 1},     {"grdFreiePins", 4, 2, 0, 1},
    {"grdEmission", 4, 21, 1, 2},
};

// The list may be shorter than the table is wide: PinCheck gets 18 headings for 22 columns, and
// the last four stay blank. Emission gets none.
QStringList tabellenKoepfe(Messmodell::Tabelle t)
{
    switch (t) {
    case Messmodell::RoehrenDaten:
        return {QStringLiteral("System"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    case Messmodell::PinCheck:
    case Messmodell::PinSchiene: {
        QStringList elektroden = {QStringLiteral("Röhrenart")};
        for (const char *e : {"A", "K", "G1", "G2", "G3", "G4", "G5", "F1", "F2", "FM", "IV", "S", "L", "A1", "A2", "ST1", "ST2"})
            elektroden.append(QString::fromLatin1(e));
        return elektroden;
    }
    case Messmodell::NameSchiene: {
        QStringList schienen = {QStringLiteral("Röhrenart")};
        for (int i = 0; i <= 5; ++i)
            schienen.append(QStringLiteral("Schiene %1").arg(i));
        return schienen;
    }
    case Messmodell::Test:
        return {QStringLiteral("Röhrenart"), QStringLiteral("Faden"),      QStringLiteral("Emission"),
                QStringLiteral("Steilheit"), QStringLiteral("Durchgr.A"),  QStringLiteral("RInnen"),
                QStringLiteral("Vakuum"),    QStringLiteral("Kennl. G"),   QStringLiteral("Kennl. A"),
                QStringLiteral("Kennl. G2"), QStringLiteral("Durchgr.G2"), QStringLiteral("Nixie"),
                QStringLiteral("Stabi"),     QStringLiteral("ZDiode"),     QStringLiteral("Manuell"),
                QStringLiteral("ManuellR"),  QStringLiteral("KathIso"),    QStringLiteral("SperrDiode"),
                QStringLiteral("Dekatron"),  QStringLiteral("Thyratron"),  QStringLiteral("SposG1"),
                QStringLiteral("T_Schluss"), QStringLiteral("T_Zeitverl"), QStringLiteral("Test10")};
    case Messmodell::FreiePins:
        return {QStringLiteral("Röhrenart"), QStringLiteral("1(18)"), QStringLiteral("2(19)"), QStringLiteral("3(20)")};
    case Messmodell::Emission:
        break;
    }
    return {};
}

} // namespace

QString Messmodell::tabellenName(Tabelle t)
{
    return QString::fromLatin1(kTabellenFormen[t].name);
}

const QStringList &Messmodell::memoNamen()
{
    static const QStringList namen = {QStringLiteral("memFadentest"), QStringLiteral("memKurzschlusstest"),
                                      QStringLiteral("memVakum"), QStringLiteral("memDruckbemerkungen")};
    return namen;
}

Messmodell::Messmodell()
{
    for (int t = 0; t < kTabellen; ++t) {
        const TabellenForm &f = kTabellenFormen[t];
        auto *g = new ModellGrid(f.spalten, f.zeilen, f.fixeSpalten, f.fixeZeilen, this);
        m_tabellen[size_t(t)] = g;
        // The lambdas capture this by value, since the signals also arrive after the loop has
        // ended.
        const auto tabelle = Tabelle(t);
        connect(g, &ModellGrid::zelleGeaendert, this, [this, tabelle](int c, int r) { emit tabelleGeaendert(tabelle, c, r); });
        connect(g, &ModellGrid::formGeaendert, this, [this, tabelle] { emit tabelleGeaendert(tabelle, -1, -1); });
    }
    // One entry per name must exist before zuruecksetzen runs, because memoTextSetzen indexes this
    // list by the position of the name.
    for (int i = 0; i < memoNamen().size(); ++i)
        m_memoTexte << QString();
    zuruecksetzen();
}

void Messmodell::zuruecksetzen()
{
    for (int t = 0; t < kTabellen; ++t) {
        const TabellenForm &f = kTabellenFormen[t];
        ModellGrid &g = tabelle(Tabelle(t));
        // Emptied first: no cell or colour of before stays.
        g.setRowCount(0);
        g.setColCount(f.spalten);
        g.setRowCount(f.zeilen);
        g.setFixedCols(f.fixeSpalten);
        g.setFixedRows(f.fixeZeilen);
        const QStringList koepfe = tabellenKoepfe(Tabelle(t));
        for (int c = 0; c < koepfe.size() && c < f.spalten; ++c)
            g.setCell(c, 0, koepfe[c]);
    }
    for (const QString &memo : memoNamen())
        memoTextSetzen(memo, QString());
    // Compared before the reset overwrites the fields, so the signal goes out only if the
    // selection really changes, and receivers then find everything else already reset.
    const bool auswahl = m_zeile != -1 || !m_systeme[0] || !m_systeme[1] || !m_systeme[2];
    m_zeile = -1;
    m_systeme[0] = m_systeme[1] = m_systeme[2] = true;
    if (auswahl)
        emit auswahlGeaendert();
}

QString Messmodell::memoText(const QString &memo) const
{
    const qsizetype i = memoNamen().indexOf(memo);
    return i < 0 ? QString() : m_memoTexte[i];
}

QStringList Messmodell::memoZeilen(const QString &memo) const
{
    const QString text = memoText(memo);
    // Splitting an empty string would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void Messmodell::memoTextSetzen(const QString &memo, const QString &text)
{
    const qsizetype i = memoNamen().indexOf(memo);
    // The index test comes first: an unknown name gives -1, which must not reach the list.
    if (i < 0 || m_memoTexte[i] == text)
        return;
    m_memoTexte[i] = text;
    emit memoGeaendert(memo);
}

void Messmodell::memoSetzen(const QString &memo, const QStringList &zeilen)
{
    memoTextSetzen(memo, zeilen.join(QLatin1Char('\n')));
}

void Messmodell::memoAnhaengen(const QString &memo, const QString &zeile)
{
    // With "a" stored, appending "b" gives two lines; an empty line appended to an empty memo
    // leaves it empty.
    const QString text = memoText(memo);
    // A line appended to an empty memo is its first line.
    memoTextSetzen(memo, text.isEmpty() ? zeile : text + QLatin1Char('\n') + zeile);
}

void Messmodell::zeileWaehlen(int zeile)
{
    if (zeile == m_zeile)
        return;
    m_zeile = zeile;
    emit auswahlGeaendert();
}

bool Messmodell::systemGewaehlt(int s) const
{
    // The range test guards the index: systems 1 to 3 lie at positions 0 to 2.
    return s >= 1 && s <= 3 && m_systeme[s - 1];
}

void Messmodell::systemWaehlen(int s, bool an)
{
    if (s < 1 || s > 3 || m_systeme[s - 1] == an)
        return;
    m_systeme[s - 1] = an;
    emit auswahlGeaendert();
}

Messmodell &messmodell()
{
    static Messmodell modell;
    return modell;
}

void messmodellZuruecksetzen()
{
    // The object itself stays, so signal connections and references to its grids remain valid.
    messmodell().zuruecksetzen();
}
