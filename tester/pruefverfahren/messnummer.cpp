/*
 * Reads numbers out of texts, grid cells and file names, and builds names and short types from
 * them. MessdatenDateiname writes the ID after "_#", and HoechsteMessnummer and ImportDateiFinden
 * look for the "#" mark in the names of ".rmd" files. The folder searches go by names only and
 * never open a file. The integer readers give 0 for a text without digits, while the emission
 * functions keep "no number" apart from 0 and pass it on as an empty optional or an empty text.
 */
#include "tester/pruefverfahren/messnummer.h"

#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "platform/stringgrid.h"
#include "tester/pruefverfahren/ergebnisraster.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

qint32 FuehrendeGanzzahl(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    qint64 wert = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        wert = wert * 10 + (text.at(i).unicode() - '0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the digit
        // run is; too large a number ends as the qint32 maximum.
        if (wert > std::numeric_limits<qint32>::max())
            return std::numeric_limits<qint32>::max();
    }
    return static_cast<qint32>(wert);
}

qint32 FuehrendeZahlMitVorzeichen(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negativ = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negativ = text.at(i++) == QLatin1Char('-');
    // The digits must follow at once (a blank after the sign ends the number).
    if (i >= text.size() || text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
        return 0;
    // A digit is certain here, so the blank skipping of FuehrendeGanzzahl has no effect; "-12x"
    // gives -12.
    const qint32 betrag = FuehrendeGanzzahl(text.mid(i));
    return negativ ? -betrag : betrag;
}

QString ErsteMessdatei(const QString &ordner)
{
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().endsWith(QLatin1String(".rmd"), Qt::CaseInsensitive))
            return it.fileName();
    }
    return QString();
}

namespace {

// A cell that holds a number in the locale's or the point notation.
std::optional<double> zellenZahl(const QString &zelle)
{
    const QString t = zelle.trimmed();
    // The whole cell must match, so "85,5" and "85." count but "85 %" and "-" do not.
    static const QRegularExpression zahl(QStringLiteral("^[-+]?[0-9]+([.,][0-9]*)?$"));
    if (!zahl.match(t).hasMatch())
        return std::nullopt;
    return TextNachDouble(t);
}

} // namespace

std::optional<double> SchlechtesteEmission(const StringGrid &emission, const StringGrid &roehrenDaten)
{
    std::optional<double> kleinste;
    for (int s = 1; s <= 3; ++s) {
        // System 1 counts whatever its type cell holds; with cells 85, 60 and 72 and type "-" for
        // system 2, the result is 72.
        if (s > 1 && roehrenDaten.cell(s, 1) == QLatin1String("-"))
            continue;
        const std::optional<double> w = zellenZahl(emission.cell(s, Ergebniszeile::kIaProzent));
        if (w && (!kleinste || *w < *kleinste))
            kleinste = w;
    }
    return kleinste;
}

QString SchlechtesteEmissionProzent(const StringGrid &emission, const StringGrid &roehrenDaten)
{
    const std::optional<double> w = SchlechtesteEmission(emission, roehrenDaten);
    return w ? ZahlAllgemein(*w) : QString();
}

QString MessdatenDateiname(const DateinameTeile &t)
{
    QString name = t.roehre;
    if (t.mitId)
        name += QStringLiteral("_#") + t.id;
    if (t.mitProzent)
        name += QStringLiteral("_%") + t.prozent;
    if (t.mitDatum)
        name += QLatin1Char('_') + t.datum.toString(QStringLiteral("dd.MM.yyyy"));
    if (t.mitZeit)
        name += QLatin1Char('_') + t.zeit.toString(QStringLiteral("hh:mm:ss"));
    if (!t.text.isEmpty())
        name += QLatin1Char('_') + t.text;
    // Cleaned last, over the joined name, so the free text and the colons of the time go through
    // it too.
    return DateinameBereinigen(name);
}

qint32 BestandsProzent(const QString &zelle)
{
    TextNachPuffer(zelle);
    // Only the upper end is capped: 1200 becomes 999.
    return std::min<qint32>(PufferNachInt(), 999);
}

QString BestandsTypKurz(const StringGrid &roehrenart, const QString &systemart)
{
    for (int r = 0; r < roehrenart.rowCount(); ++r) {
        const QString text = roehrenart.cell(1, r);
        // The first hit wins, so row order matters: with "AB" above "ABC", the type "ABC" takes
        // the row of "AB".
        if (!text.isEmpty() && systemart.contains(text, Qt::CaseSensitive))
            return roehrenart.cell(0, r);
    }
    return QString();
}

QString BestandsBildName(const QString &roehrenname)
{
    QString name = roehrenname;
    const int blank = name.indexOf(QLatin1Char(' '));
    // A blank at index 0 leaves the name whole, otherwise it would be cut to nothing.
    if (blank >= 1)
        name = name.left(blank);
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString ImportDateiFinden(const QString &ordner, qint64 n)
{
    if (n < 0)
        return QString();
    // "#" and "_" enclose the number, so ID 12 does not find a file of ID 123.
    const QString muster = QStringLiteral("*#") + QString::number(n) + QStringLiteral("_*.rmd");
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(muster),
                                QRegularExpression::CaseInsensitiveOption);
    // In the order the folder lists them; no sorting, as the system's own search.
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (re.match(name).hasMatch() && !name.contains(QLatin1Char('/')))
            return name;
    }
    return QString();
}

qint32 HoechsteMessnummer(const QString &ordner)
{
    // The lookahead leaves the "_" unconsumed, so "_#12_#15.rmd" yields both 12 and 15.
    static const QRegularExpression nummer(QStringLiteral("_#([0-9]+)(?=[_.])"));
    // Starts below 0 so that a file numbered 0 differs from no number at all.
    qint64 hoechste = -1;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!name.endsWith(QLatin1String(".rmd"), Qt::CaseInsensitive))
            continue;
        for (auto m = nummer.globalMatch(name); m.hasNext();)
            hoechste = std::max<qint64>(hoechste, std::min<qint64>(FuehrendeGanzzahl(m.next().captured(1)),
                                                                   std::numeric_limits<qint32>::max()));
    }
    return static_cast<qint32>(hoechste);
}
