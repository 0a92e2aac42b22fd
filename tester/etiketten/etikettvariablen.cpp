/*
 * Keeps the label variables in one shared state and puts their values into template texts. A
 * caller fills the state first; EtikettVariablenErsetzen then works through blocks, tags, leftover
 * markers and plain names in that order. RohEtikettDrucken runs the whole path for raw printer
 * templates: read the file, fill, substitute once, send the same text for each label. In the
 * database edition the names that only the tester fills stay in the text as they are.
 */
#include "tester/etiketten/etikettvariablen.h"

#include "common/drucklayout.h"
#include "common/druckbilder.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/version.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/pfade.h"
#include "platform/prompt.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// Indexed by the numeric value of EV, so the order has to follow that enumeration exactly. The
// compiler rejects a name too many, but a missing one only leaves a null entry at the end.
const char *const kNamen[kEtikettVariablenAnzahl] = {
    "VDESIGNATION", "VDESIG", "VDESIGNATIONORIG", "VDESIGORIG", "VID",
    "VTY1", "VTY2", "VTY3", "VDB_TY4", "VTYPE1", "VTYPE2", "VTYPE3",
    "VUh", "VIh", "VTh", "VTh1", "VTh2", "VTh3",
    "VA1", "VA2", "VA3", "VP1", "VP2", "VP3", "VDB_VP4", "VB1", "VB2", "VB3",
    "VS1", "VS2", "VS3", "VT1", "VT2", "VT3", "VMu1", "VMu2", "VMu3", "VRI1", "VRI2", "VRI3",
    "VIg1n", "VIg2n", "VIg3n", "VIg1", "VIg2", "VIg3",
    "VREMARKS", "VDB_REMARKS", "VDATE", "VTIME", "VFIRMWARE", "VSOFTWARE",
    "VDB_DAT", "VDB_MANUFACT", "VDB_COND", "VDB_CAT", "VIS", "VUS", "VUZ"};

// The label is joined to the value with "=", while the unit brings its own leading blank: VA1 with
// the value 12 becomes "Ia=12 mA".
struct Tag {
    EV variable;
    const char *label;
    const char *einheit;
    bool nurTester; // left out by the database program's edition
};

// In the order the substitution works them.
const Tag kTags[] = {
    {EV::VTh1, "Th(1)", " s", true},   {EV::VTh2, "Th(2)", " s", true},   {EV::VTh3, "Th(3)", " s", true},
    {EV::VA1, "Ia", " mA", false},     {EV::VA2, "Ia", " mA", false},     {EV::VA3, "Ia", " mA", false},
    {EV::VS1, "Ig2", " mA", false},    {EV::VS2, "Ig2", " mA", false},    {EV::VS3, "Ig2", " mA", false},
    {EV::VMu1, "Mu", "", true},        {EV::VMu2, "Mu", "", true},        {EV::VMu3, "Mu", "", true},
    {EV::VRI1, "Ri", " k", false},     {EV::VRI2, "Ri", " k", false},     {EV::VRI3, "Ri", " k", false},
    {EV::VT1, "S", " mA/V", false},    {EV::VT2, "S", " mA/V", false},    {EV::VT3, "S", " mA/V", false},
    {EV::VP1, "%", "", false},         {EV::VP2, "%", "", false},         {EV::VP3, "%", "", false},
    {EV::VIg1n, "Ig", " nA", true},    {EV::VIg2n, "Ig", " nA", true},    {EV::VIg3n, "Ig", " nA", true},
    {EV::VIg1, "Ig", " uA", true},     {EV::VIg2, "Ig", " uA", true},     {EV::VIg3, "Ig", " uA", true},
};

// Plain names in the order they are replaced (a name that begins another comes after it).
const EV kReihenfolge[] = {
    EV::VTY1, EV::VTY2, EV::VTY3, EV::VID, EV::VUh, EV::VIh, EV::VTh1, EV::VTh2, EV::VTh3, EV::VTh,
    EV::VTYPE1, EV::VTYPE2, EV::VTYPE3, EV::VA1, EV::VA2, EV::VA3, EV::VP1, EV::VP2, EV::VP3,
    EV::VB1, EV::VB2, EV::VB3, EV::VS1, EV::VS2, EV::VS3, EV::VT1, EV::VT2, EV::VT3,
    EV::VMu1, EV::VMu2, EV::VMu3, EV::VRI1, EV::VRI2, EV::VRI3, EV::VIg1n, EV::VIg2n, EV::VIg3n,
    EV::VIg1, EV::VIg2, EV::VIg3, EV::VDB_REMARKS, EV::VREMARKS, EV::VDATE, EV::VTIME, EV::VFIRMWARE,
    EV::VSOFTWARE, EV::VDESIGNATIONORIG, EV::VDESIGNATION, EV::VDESIGORIG, EV::VDESIG, EV::VDB_DAT,
    EV::VDB_TY4, EV::VDB_VP4, EV::VDB_MANUFACT, EV::VDB_COND, EV::VDB_CAT, EV::VIS, EV::VUS, EV::VUZ};

// The plain names only the tester program fills.
bool nurTester(EV v)
{
    // The variables marked nurTester in kTags have to be listed here too. Otherwise the plain-name
    // pass would still replace the name inside a tag that the tag pass left alone.
    switch (v) {
    case EV::VUh: case EV::VIh: case EV::VTh1: case EV::VTh2: case EV::VTh3: case EV::VTh:
    case EV::VMu1: case EV::VMu2: case EV::VMu3: case EV::VIg1n: case EV::VIg2n: case EV::VIg3n:
    case EV::VIg1: case EV::VIg2: case EV::VIg3: case EV::VDB_REMARKS:
        return true;
    default:
        return false;
    }
}

// A dash means "no such system" here, whereas EtikettVariableEinsetzen takes it as an ordinary
// value.
bool leerOderStrich(const QString &w)
{
    return w.isEmpty() || w == QLatin1String(" ") || w == QLatin1String("-");
}

} // namespace

QString EtikettVariablenName(EV v)
{
    const int i = static_cast<int>(v);
    return i >= 0 && i < kEtikettVariablenAnzahl ? QString::fromLatin1(kNamen[i]) : QString();
}

// Made at the first call and then the same object for every caller, so a change through the
// reference is seen by the next substitution.
EtikettZustand &etikett()
{
    static EtikettZustand z;
    return z;
}

// Replaces the state as a whole: the edition flag and the firmware callback go back to their
// defaults along with the texts and have to be set again.
void etikettZuruecksetzen()
{
    etikett() = EtikettZustand{};
}

QString TextEntfernen(QString text, const QString &muster)
{
    // An empty pattern is found at position 0 each time and removes nothing, so the loop below
    // would not end.
    if (muster.isEmpty())
        return text;
    // The search starts from the front after each removal, so a match formed by the closing gap
    // goes as well: "ab" taken out of "aabb" leaves nothing.
    for (qsizetype p = text.indexOf(muster); p >= 0; p = text.indexOf(muster))
        text.remove(p, muster.size());
    return text;
}

QString EtikettVariableEinsetzen(QString text, const QString &wert, const QString &tag, const QString &label,
                                 const QString &einheit)
{
    // Without a value the whole tag goes, so no bare label or unit is printed.
    if (wert.isEmpty() || wert == QLatin1String(" "))
        return TextEntfernen(text, tag);
    return text.replace(tag, label + QLatin1Char('=') + wert + einheit);
}

QString EtikettVariablenErsetzen(const QString &vorlage)
{
    const EtikettZustand &z = etikett();
    QString text = vorlage;
    // 1. Blocks of systems the tube does not have vanish with their content. A start marker
    // without an end marker after it goes alone, so the removal always ends.
    const EV bedingung[4] = {EV::VTY1, EV::VTY2, EV::VTY3, EV::VDB_TY4};
    // With VTY2 empty, "A<2>B</2>C" becomes "AC". Block 4 depends on VDB_TY4.
    for (int n = 1; n <= 4; ++n) {
        if (!leerOderStrich(z[bedingung[n - 1]]))
            continue;
        const QString start = QStringLiteral("<%1>").arg(n);
        const QString ende = QStringLiteral("</%1>").arg(n);
        for (qsizetype p = text.indexOf(start); p >= 0; p = text.indexOf(start)) {
            const qsizetype e = text.indexOf(ende, p + start.size());
            if (e < 0)
                text.remove(p, start.size());
            else
                text.remove(p, e + ende.size() - p);
        }
    }
    // 2. Tags.
    for (const Tag &t : kTags) {
        if (t.nurTester && z.datenbankEdition)
            continue;
        // Tags come before plain names because the later pass would replace the name between the
        // angle brackets and leave the brackets standing.
        text = EtikettVariableEinsetzen(text, z[t.variable],
                                        QLatin1Char('<') + EtikettVariablenName(t.variable) + QLatin1Char('>'),
                                        QString::fromUtf8(t.label), QString::fromUtf8(t.einheit));
    }
    // 3. The markers of the blocks that stayed.
    for (int n = 1; n <= 4; ++n) {
        // Runs for all four systems; for a removed block it also clears a stray end marker.
        text = TextEntfernen(text, QStringLiteral("<%1>").arg(n));
        text = TextEntfernen(text, QStringLiteral("</%1>").arg(n));
    }
    // 4. Plain names.
    for (EV v : kReihenfolge) {
        if (z.datenbankEdition && nurTester(v))
            continue;
        text.replace(EtikettVariablenName(v), z[v]);
    }
    return text;
}

QString BewertungsSymbol(const QString &prozent)
{
    const double d = TextNachDouble(prozent);
    // Clamped before the cast, since converting a double beyond the integer's range is undefined.
    // The fraction is dropped, so 89.9 counts as 89 and gives "++".
    const long long n = std::isfinite(d) ? static_cast<long long>(std::trunc(std::clamp(d, -1e15, 1e15))) : 0;
    // Tested before the steps: 0.9, -0.5 and values that are not finite all end up as "o", while
    // -1 and less fall through to "-".
    if (n == 0)
        return QStringLiteral("o");
    if (n >= 90)
        return QStringLiteral("+++");
    if (n >= 75)
        return QStringLiteral("++");
    if (n >= 60)
        return QStringLiteral("+");
    if (n >= 40)
        return QStringLiteral("?");
    return QStringLiteral("-");
}

QString BisErstesLeerzeichen(const QString &text)
{
    const qsizetype p = text.indexOf(QLatin1Char(' '));
    // Position 0 is excluded, so a text with a leading blank is returned whole instead of empty.
    // "EL34 NOS" gives "EL34".
    return p > 0 ? text.left(p) : text;
}

QString EtikettZahl(double wert)
{
    return ZahlAllgemein(wert);
}

void EtikettAllgemeineVariablenFuellen()
{
    EtikettZustand &z = etikett();
    // Date and time are fetched with the same PufferNachText call, so each is taken over before
    // the next is produced.
    DatumHeute();
    z[EV::VDATE] = PufferNachText();
    UhrzeitJetzt();
    z[EV::VTIME] = PufferNachText();
    // Without a callback the firmware counts as 0. The byte holds tenths: 23 is 2.3 and ends as
    // "2.30", with a dot in place of a decimal comma.
    const int firmware = z.firmwareByte ? z.firmwareByte() : 0;
    // Two decimals, the shared default; the helper leaves the shared count as it found it.
    const int stellen = bibliothek().nachkommastellen;
    QString fw = DoubleNachText(firmware / 10.0, 2);
    bibliothek().nachkommastellen = stellen;
    const qsizetype komma = fw.indexOf(QLatin1Char(','));
    if (komma >= 0)
        fw[komma] = QLatin1Char('.');
    z[EV::VFIRMWARE] = fw;
    z[EV::VSOFTWARE] = TMyVersion().FileVersion;
}

bool EtikettVorlageLesen(const QString &pfad, QStringList &zeilen, QString *fehler)
{
    // When opening fails or the file is too large, zeilen keeps its content; fehler may be null if
    // the caller wants no reason.
    QFile datei(Pfade::finden(pfad));
    if (!datei.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = datei.errorString();
        return false;
    }
    // Templates are small printer programs; a file past this size is no template.
    constexpr qint64 kGrenze = 16 * 1024 * 1024;
    // Checked before readAll, so an oversized file is not loaded into memory first.
    if (datei.size() > kGrenze) {
        if (fehler)
            *fehler = QStringLiteral("file too large");
        return false;
    }
    zeilen = EtikettVorlageZeilen(datei.readAll());
    return true;
}

QStringList EtikettVorlageZeilen(const QByteArray &bytes)
{
    QString text = CodePage::vonAnsi(bytes);
    // The pairs have to go first; replacing single "\r" before them would turn each "\r\n" into
    // two line ends and add blank lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList zeilen = text.split(QLatin1Char('\n'));
    // A final line break leaves one empty entry after the split, and just that one is dropped:
    // "a\r\n\r\n" gives "a" and one blank line. An empty file gives an empty list.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

bool RohEtikettDrucken(const QString &vorlage, const QString &drucker, int anzahl,
                       const std::function<void()> &fuellen)
{
    QStringList zeilen;
    QString fehler;
    // Read before fuellen is called, so an unreadable template leaves the label variables as they
    // were.
    if (!EtikettVorlageLesen(vorlage, zeilen, &fehler)) {
        Prompt::zeigen(QStringLiteral("Cannot open file \"%1\". %2").arg(vorlage, fehler));
        return false;
    }
    if (fuellen)
        fuellen();
    QString text;
    // Every line gets "\r\n", the last one too, whatever line ends the file had.
    for (const QString &z : zeilen)
        text += z + QLatin1String("\r\n");
    // Substituted once, after the fill, so all labels of the run carry the same text, including
    // the time.
    text = EtikettVariablenErsetzen(text);
    // A count of 0 or less sends nothing and still returns true; false is kept for a template that
    // could not be read.
    for (int i = 0; i < anzahl; ++i)
        RawTextDrucken(drucker, text, QStringLiteral("Valdrix"));
    return true;
}
