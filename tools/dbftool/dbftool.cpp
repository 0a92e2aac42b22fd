/*
 * Turns one argument list into one table job: options are pulled out first, the words left over
 * are counted, and only then does a command open or make its table. Input lines go through
 * zeilenLesen and CsvZeileTeilen, while a dump writes its cells through CsvFeld, which doubles
 * quotes the way the splitter undoes them. The commands return 0 or 1; 2 is kept for usage errors,
 * an unknown command included. While a command runs, engine messages land on the error stream, so
 * nothing waits for an operator.
 */
#include "tools/dbftool/dbftool.h"

#include "common/dbase.h"
#include "common/zustand.h"
#include "platform/prompt.h"

#include <QFile>

namespace {

const char *const kHilfe =
    "usage: dbftool <command> ...\n"
    "  create  <table.dbf> <fields.csv> [--level N]   new empty table; one field a line:\n"
    "                                                 NAME;TYPE;LENGTH[;DECIMALS] (types C N D L M)\n"
    "  append  <table.dbf> <rows.csv> [--codepage M]  one record a line, fields in table order,\n"
    "                                                 ';'-separated UTF-8; a first line of the\n"
    "                                                 field names is skipped; dates dd.mm.yyyy,\n"
    "                                                 logicals ja/nein, numbers with '.' or ','\n"
    "  dump    <table.dbf> [--codepage M] [--deleted] the table as CSV on standard output (first\n"
    "                                                 line the field names; --deleted adds a first\n"
    "                                                 column '*' for deleted records, which are\n"
    "                                                 otherwise left out)\n"
    "  convert <source.dbf> <target.dbf> --level N    the same table in another form (0 plain,\n"
    "                                                 1..4 transformed)\n"
    "A file name '-' reads standard input.\n";

// Engine messages go to the error stream instead of message boxes.
class TextPrompter : public Prompt::SkriptPrompter {
public:
    explicit TextPrompter(QTextStream &s) : m_s(s) {}
    // Answers Ok at once and flushes, so the text is out before the engine goes on. The commands
    // add no words of their own when open fails.
    Prompt::Antwort meldung(const QString &text, const QString &, Prompt::Knoepfe, Prompt::Symbol) override
    {
        m_s << text << '\n';
        m_s.flush();
        return Prompt::Antwort::Ok;
    }

private:
    // Only a reference: the stream has to outlive the prompter, here the caller's error stream.
    QTextStream &m_s;
};

// Reads the whole input at once and splits it at '\n', taking one '\r' off each line's end. When
// the input cannot be opened, *ok is false and the list empty.
QStringList zeilenLesen(const QString &pfad, bool *ok)
{
    QFile f;
    *ok = pfad == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly) : (f.setFileName(pfad), f.open(QIODevice::ReadOnly));
    if (!*ok)
        return {};
    QStringList zeilen = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString &z : zeilen)
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
    // Only empty lines at the end go. One in the middle stays, so the line numbers in messages
    // match the input.
    while (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// Takes the word after the name as a number and cuts both out of args. Without the option the
// default comes back and *ok keeps its value; a name that stands last has no value and sets *ok to
// false.
int option(QStringList &args, const QString &name, int standard, bool *ok)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return standard;
    if (i + 1 >= args.size()) {
        *ok = false;
        return standard;
    }
    const int wert = args.at(i + 1).toInt(ok);
    // The caller counts the words left over: "convert a b --level 2" must shrink to three words
    // here.
    args.remove(i, 2);
    return wert;
}

QStringList feldnamen(DbaseInstanz &t)
{
    QStringList namen;
    for (int i = 0; i < t.anzahlFelder; ++i)
        namen << t.feldnameholen(i);
    return namen;
}

// Reads all field lines before the table is made, so a bad line leaves no half-defined table
// behind. "PREIS;N;8;2" becomes name PREIS, type N, length 8, 2 decimals.
int anlegen(const QStringList &args, int stufe, QTextStream &fehler)
{
    bool ok;
    const QStringList zeilen = zeilenLesen(args.at(1), &ok);
    if (!ok) {
        fehler << "cannot read " << args.at(1) << '\n';
        return 1;
    }
    QVector<DbaseFeldDefinition> felder;
    for (const QString &z : zeilen) {
        if (z.trimmed().isEmpty() || z.startsWith(QLatin1Char('#')))
            continue;
        const QStringList t = CsvZeileTeilen(z);
        DbaseFeldDefinition f;
        // The start values decide incomplete lines: with fewer than three parts l stays false and
        // the line is refused, while missing decimals leave d true and count as 0.
        bool l = false, d = true;
        if (t.size() >= 3) {
            f.name = t.at(0).trimmed();
            const QByteArray typ = t.at(1).trimmed().toUpper().toLatin1();
            // Only the first letter counts, so "date" gives D; an empty type gives C.
            f.typ = typ.isEmpty() ? 'C' : typ.at(0);
            f.laenge = t.at(2).trimmed().toInt(&l);
            f.dezimal = t.size() >= 4 && !t.at(3).trimmed().isEmpty() ? t.at(3).trimmed().toInt(&d) : 0;
        }
        if (!l || !d) {
            fehler << "bad field line: " << z << '\n';
            return 1;
        }
        felder << f;
    }
    QString grund;
    if (!DbaseTabelleAnlegen(args.at(0), felder, stufe, &grund)) {
        fehler << grund << '\n';
        return 1;
    }
    return 0;
}

int anhaengen(const QStringList &args, int modus, QTextStream &fehler)
{
    bool ok;
    const QStringList zeilen = zeilenLesen(args.at(1), &ok);
    if (!ok) {
        fehler << "cannot read " << args.at(1) << '\n';
        return 1;
    }
    DbaseInstanz t(1);
    if (t.open(args.at(0)) != 1)
        return 1;
    t.codepageModus = modus;
    const QStringList namen = feldnamen(t);
    int nr = 0;
    for (const QString &z : zeilen) {
        ++nr;
        const QStringList werte = CsvZeileTeilen(z);
        if (nr == 1 && werte == namen)
            continue;
        // Fewer values than fields are allowed, and the remaining fields stay blank.
        if (werte.size() > t.anzahlFelder) {
            fehler << "line " << nr << ": " << werte.size() << " values for " << t.anzahlFelder << " fields\n";
            return 1;
        }
        // The buffer is used again for each line; without the blanks a short line would keep the
        // previous record's values in its last fields.
        t.satz.fill(' ');
        for (int i = 0; i < werte.size(); ++i)
            if (t.trText(i, werte.at(i)) != 1) {
                fehler << "line " << nr << ": value of field " << namen.at(i) << " does not fit\n";
                return 1;
            }
        // Records count from 0, so the number t.anzahl is the place just behind the last one.
        if (t.write(t.anzahl) != 1) {
            fehler << "line " << nr << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}

int ausgeben(const QStringList &args, int modus, bool geloeschte, QTextStream &aus)
{
    DbaseInstanz t(1);
    if (t.open(args.at(0)) != 1)
        return 1;
    t.codepageModus = modus;
    QStringList kopf;
    if (geloeschte)
        kopf << QStringLiteral("*");
    for (const QString &n : feldnamen(t))
        kopf << CsvFeld(n);
    aus << kopf.join(QLatin1Char(';')) << '\n';
    for (quint32 r = 0; r < t.anzahl; ++r) {
        const int rc = t.read(r);
        // With three fields this gives "*;;;": the mark and three empty cells, as many columns as
        // the heading has. Without --deleted, -3 falls through to the next check and the record is
        // left out.
        if (rc == -3 && geloeschte) {
            // A deleted record's data are gone (zeroed): only its place is shown.
            aus << "*" << QString(t.anzahlFelder, QLatin1Char(';')) << '\n';
            continue;
        }
        if (rc != 1)
            continue;
        QStringList werte;
        // An empty first cell keeps live records in line with the '*' column.
        if (geloeschte)
            werte << QString();
        for (int i = 0; i < t.anzahlFelder; ++i)
            werte << CsvFeld(t.feldtext(i));
        aus << werte.join(QLatin1Char(';')) << '\n';
    }
    return 0;
}

// Makes an empty target with the source's field list and copies the records over in order. Deleted
// ones are copied and deleted again, so a record keeps its number in the new table.
int umwandeln(const QStringList &args, int stufe, QTextStream &fehler)
{
    DbaseInstanz quelle(1);
    if (quelle.open(args.at(0)) != 1)
        return 1;
    QVector<DbaseFeldDefinition> felder;
    for (const DbaseFeld &f : quelle.felder)
        felder << DbaseFeldDefinition{QString::fromLatin1(f.name), f.typ, f.laenge, f.dezimal};
    QString grund;
    // Of the source's version only bit 0x80 is handed on: 0x83 passes a nonzero value, 0x03 passes
    // zero.
    if (!DbaseTabelleAnlegen(args.at(1), felder, stufe, &grund, quelle.version & 0x80)) {
        fehler << grund << '\n';
        return 1;
    }
    DbaseInstanz ziel(1);
    if (ziel.open(args.at(1)) != 1)
        return 1;
    for (quint32 r = 0; r < quelle.anzahl; ++r) {
        const int rc = quelle.read(r);
        // Unlike the dump, this stops at an unreadable record: leaving one out would shift the
        // numbers of those behind it.
        if (rc != 1 && rc != -3) {
            fehler << "record " << r << " cannot be read\n";
            return 1;
        }
        // The raw buffer fits because both tables have the same fields in the same order and
        // lengths; no value passes through text, so no codepage is needed.
        ziel.satz = quelle.satz;
        if (ziel.write(ziel.anzahl) != 1 || (rc == -3 && ziel.loeschen(r) != 1)) {
            fehler << "record " << r << " cannot be written\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

// Walks the line once with a flag for "inside quotes". The line a;"b;""c"; gives three fields: a,
// then b;"c, then an empty one. An empty line gives one empty field, and an unclosed quote runs to
// the line's end.
QStringList CsvZeileTeilen(const QString &zeile)
{
    QStringList felder;
    QString feld;
    bool inAnf = false;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile.at(i);
        if (inAnf) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one; the second is stepped over, or it would end the
                // group.
                if (i + 1 < zeile.size() && zeile.at(i + 1) == QLatin1Char('"')) {
                    feld += c;
                    ++i;
                } else {
                    inAnf = false;
                }
            } else {
                feld += c;
            }
        } else if (c == QLatin1Char('"')) {
            // Quotes may open in mid-field: ab"c;d" gives the single field abc;d.
            inAnf = true;
        } else if (c == QLatin1Char(';')) {
            felder << feld;
            feld.clear();
        } else {
            feld += c;
        }
    }
    felder << feld;
    return felder;
}

// Returns plain text unchanged and quotes the rest: a;"b" becomes "a;""b""". Inner quotes are
// doubled before the outer pair is added, or that pair would be doubled too.
QString CsvFeld(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString t = text;
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

int DbfToolAusfuehren(const QStringList &argumente, QTextStream &aus, QTextStream &fehler)
{
    QStringList args = argumente;
    bool ok = true;
    const int stufe = option(args, QStringLiteral("--level"), 0, &ok);
    const int modus = option(args, QStringLiteral("--codepage"), 0, &ok);
    const bool geloeschte = args.removeAll(QStringLiteral("--deleted")) > 0;
    const QString befehl = args.value(0);
    if (!args.isEmpty())
        args.removeFirst();
    // Asks the untouched list, since option() returns 0 both for "--level 0" and for no option;
    // convert insists on a stated level.
    const bool stufeGesetzt = argumente.contains(QStringLiteral("--level"));
    // An unknown command also counts as needing two; with two words it gets past this check and
    // ends in the last branch below, where rc is still 2.
    const int noetig = befehl == QLatin1String("dump") ? 1 : 2;
    if (!ok || args.size() != noetig || modus < 0 || modus > 2 || stufe < 0 || stufe > DbaseForm::kHoechsteStufe
        || (befehl == QLatin1String("convert") && !stufeGesetzt)) {
        fehler << kHilfe;
        fehler.flush();
        return 2;
    }
    // Declared before installiert and so destroyed after it: the prompter lives as long as it is
    // installed.
    TextPrompter prompter(fehler);
    Prompt::Installiert installiert(prompter);
    // Numbers are accepted with '.' or ',' and shown with ','.
    formatEinstellungenSetzen(QLatin1Char(','), QLatin1Char('.'));
    int rc = 2;
    if (befehl == QLatin1String("create"))
        rc = anlegen(args, stufe, fehler);
    else if (befehl == QLatin1String("append"))
        rc = anhaengen(args, modus, fehler);
    else if (befehl == QLatin1String("dump"))
        rc = ausgeben(args, modus, geloeschte, aus);
    else if (befehl == QLatin1String("convert"))
        rc = umwandeln(args, stufe, fehler);
    else
        fehler << kHilfe;
    aus.flush();
    fehler.flush();
    return rc;
}
