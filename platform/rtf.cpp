/*
 * Converts between RTF bytes and a QTextDocument. The reader walks the bytes once and keeps a
 * stack of groups, whose top holds the current format and the destination of characters. Text
 * gathers in a buffer that is put into the document whenever the format, group or destination is
 * about to change. The writer goes the other way: it builds the body first, numbering fonts and
 * colours as it meets them, and then sets the finished tables in front of it.
 */
#include "platform/rtf.h"

#include "platform/codepage.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace Rtf {

namespace {

// Where the characters of a group go: into the document, into a font name, into the colour table
// (where just ';' counts), or nowhere.
enum class Ziel { Text, Schriften, Farben, Weglassen };

struct Gruppe {
    QTextCharFormat format;
    Ziel ziel = Ziel::Text;
    int ucSprung = 1;
};

// Destinations that hold no text of the document.
bool ohneText(const QByteArray &wort)
{
    static const char *const namen[] = {"stylesheet", "info", "pict", "header", "footer", "headerl", "headerr",
                                        "headerf", "footerl", "footerr", "footerf", "fldinst", "object", "themedata",
                                        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable",
                                        "listoverridetable", "rsidtbl", "generator", "mmathPr", "pgdsctbl",
                                        "filetbl", "revtbl", "bkmkstart", "bkmkend", "footnote", "annotation",
                                        "atnid", "atnauthor", "pn", "xe", "tc", "private", "nonshppict", "shppict"};
    for (const char *n : namen)
        if (wort == n)
            return true;
    return false;
}

class Leser {
public:
    Leser(const QByteArray &rtf, QTextDocument &dokument) : d(rtf), doc(dokument), cursor(&dokument) {}

    void lesen()
    {
        // The base entry gives g() something to return even before the first '{'; gruppeEnde()
        // keeps it when there are more '}' than '{'.
        stapel.append(Gruppe{});
        qsizetype i = 0;
        const qsizetype n = d.size();
        while (i < n) {
            const char c = d.at(i);
            if (c == '{') {
                ++i;
                // A group beyond the bound is counted instead of pushed. Unpushed groups are the
                // innermost ones, so the next '}' characters belong to them and are used up by
                // zuTief before the stack shrinks again.
                if (stapel.size() >= kTiefeGrenze) {
                    ++zuTief;
                    continue;
                }
                // The text before the brace is put out while the outer group is still on top.
                textAbgeben();
                stapel.append(stapel.last());
                continue;
            }
            if (c == '}') {
                ++i;
                if (zuTief > 0) {
                    --zuTief;
                    continue;
                }
                gruppeEnde();
                continue;
            }
            if (c == '\\') {
                i = steuerung(i + 1);
                continue;
            }
            ++i;
            if (c == '\r' || c == '\n')
                continue;
            zeichen(CodePage::ansiNachZeichen(static_cast<unsigned char>(c)));
        }
        // Text still waiting when the bytes end, as in a file cut off inside a group, is delivered
        // here.
        textAbgeben();
    }

private:
    Gruppe &g() { return stapel.last(); }

    void gruppeEnde()
    {
        textAbgeben();
        const Ziel war = g().ziel;
        // Takes in a font name that its group ends without the usual ';'. After a ';' the name is
        // already stored and empty, so nothing is entered twice.
        if (war == Ziel::Schriften && schriftNummer >= 0 && !schriftName.trimmed().isEmpty())
            schriften.insert(schriftNummer, schriftName.trimmed());
        schriftName.clear();
        if (stapel.size() > 1)
            stapel.removeLast();
        sprung = 0;
    }

    // One character of the current destination (after \uN the next ucN ones are skipped).
    void zeichen(QChar z)
    {
        // The skip comes before the destination is looked at, so an escape such as \'3f counts as
        // one character, just like a plain one.
        if (sprung > 0) {
            --sprung;
            return;
        }
        // Control characters are no text; the object mark would stand for an embedded object.
        if ((z.unicode() < 0x20 && z != QLatin1Char('\t')) || z.unicode() == 0xFFFC)
            return;
        switch (g().ziel) {
        case Ziel::Text: puffer.append(z); break;
        case Ziel::Schriften:
            if (z == QLatin1Char(';')) {
                if (schriftNummer >= 0 && !schriftName.trimmed().isEmpty())
                    schriften.insert(schriftNummer, schriftName.trimmed());
                schriftName.clear();
            } else if (schriftName.size() < 200) {
                // The length limit keeps a font table without ';' from collecting the rest of the
                // file as one name.
                schriftName.append(z);
            }
            break;
        case Ziel::Farben:
            if (z == QLatin1Char(';')) {
                // Each ';' closes one entry, also an empty one. "{\colortbl
                // ;\red255\green0\blue0;}" gives an invalid colour at index 0, standing for
                // automatic, and red at index 1, which \cf1 picks.
                farben.append(farbeGesetzt ? QColor(rot, gruen, blau) : QColor());
                rot = gruen = blau = 0;
                farbeGesetzt = false;
            }
            break;
        case Ziel::Weglassen: break;
        }
    }

    // Inserts the buffered run with the format on top of the stack at this moment. It therefore
    // has to run before that format, the group or the block changes, or the run would take on the
    // new state.
    void textAbgeben()
    {
        if (puffer.isEmpty())
            return;
        cursor.insertText(puffer, g().format);
        puffer.clear();
    }

    // The route for character format changes: earlier text goes out in the old format first, then
    // the top group's format is altered.
    void formatAendern(const std::function<void(QTextCharFormat &)> &aendern)
    {
        textAbgeben();
        aendern(g().format);
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The control after a backslash at position i; the position after it.
    qsizetype steuerung(qsizetype i)
    {
        const qsizetype n = d.size();
        if (i >= n)
            return i;
        const char c = d.at(i);
        if (c == '\'') {
            if (i + 2 < n && hex(d.at(i + 1)) >= 0 && hex(d.at(i + 2)) >= 0) {
                // Two hex digits make one byte: \'e4 is 14 * 16 + 4 = 228, which the code page
                // then turns into a character.
                zeichen(CodePage::ansiNachZeichen(static_cast<unsigned char>(hex(d.at(i + 1)) * 16 + hex(d.at(i + 2)))));
                return i + 3;
            }
            // A cut escape: its quote and the hex digits that follow show nothing.
            qsizetype e = i + 1;
            while (e < n && e < i + 3 && hex(d.at(e)) >= 0)
                ++e;
            return e;
        }
        if (c == '\\' || c == '{' || c == '}') {
            zeichen(QLatin1Char(c));
            return i + 1;
        }
        if (c == '~') {
            zeichen(QChar(0xA0));
            return i + 1;
        }
        if (c == '_') {
            zeichen(QLatin1Char('-'));
            return i + 1;
        }
        // The whole group is dropped whatever control word follows, since wort() returns at once
        // for this destination and inner groups inherit it.
        if (c == '*') {
            textAbgeben();
            g().ziel = Ziel::Weglassen;
            return i + 1;
        }
        // A backslash before a line break means \par. For CR LF the CR makes the paragraph and
        // lesen() passes over the LF, so there is one break, not two.
        if (c == '\r' || c == '\n') {
            wort("par", false, 0);
            return i + 1;
        }
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return i + 1; // \- \| \: and other symbols: nothing to show
        qsizetype e = i;
        // At most 32 letters form a control word; letters beyond that are read as text.
        while (e < n && e - i < 32 && ((d.at(e) >= 'a' && d.at(e) <= 'z') || (d.at(e) >= 'A' && d.at(e) <= 'Z')))
            ++e;
        const QByteArray name = d.mid(i, e - i);
        bool hatWert = false;
        qint64 wert = 0;
        bool negativ = false;
        // A '-' belongs to the number if a digit follows it; otherwise it stays in the input as
        // text.
        if (e < n && d.at(e) == '-' && e + 1 < n && d.at(e + 1) >= '0' && d.at(e + 1) <= '9') {
            negativ = true;
            ++e;
        }
        int ziffern = 0;
        while (e < n && d.at(e) >= '0' && d.at(e) <= '9') {
            // Ten digits fit easily into 64 bits. Further digits are consumed but not added, so a
            // long number cannot overflow and does not show up as text.
            if (ziffern < 10)
                wert = wert * 10 + (d.at(e) - '0');
            ++ziffern;
            ++e;
            hatWert = true;
        }
        if (negativ)
            wert = -wert;
        // One blank ends the control word and is part of it; a second blank is text.
        if (e < n && d.at(e) == ' ')
            ++e;
        wort(name, hatWert, wert);
        return e;
    }

    void wort(const QByteArray &w, bool hatWert, qint64 wert)
    {
        Gruppe &gr = g();
        // Bounded before the cast to int, so large values cannot wrap round to a plausible small
        // one.
        const int iwert = static_cast<int>(std::clamp<qint64>(wert, -1000000, 1000000));
        // A switch without a number is on: \b and \b1 turn bold on, \b0 turns it off.
        const bool an = !hatWert || wert != 0;
        if (gr.ziel == Ziel::Weglassen)
            return;
        if (gr.ziel == Ziel::Schriften) {
            // Other words of the font table, such as the family kind, have no effect.
            if (w == "f")
                schriftNummer = iwert;
            return;
        }
        if (gr.ziel == Ziel::Farben) {
            if (w == "red") { rot = std::clamp(iwert, 0, 255); farbeGesetzt = true; }
            else if (w == "green") { gruen = std::clamp(iwert, 0, 255); farbeGesetzt = true; }
            else if (w == "blue") { blau = std::clamp(iwert, 0, 255); farbeGesetzt = true; }
            return;
        }
        if (w == "fonttbl") {
            textAbgeben();
            gr.ziel = Ziel::Schriften;
            // Until an \f sets a number, a name has no key and is not entered.
            schriftNummer = -1;
            schriftName.clear();
        } else if (w == "colortbl") {
            textAbgeben();
            gr.ziel = Ziel::Farben;
            // A second colour table replaces the first instead of extending it, so indexes start
            // at 0 again.
            farben.clear();
        } else if (ohneText(w)) {
            textAbgeben();
            gr.ziel = Ziel::Weglassen;
        } else if (w == "par") {
            // The waiting text has to go into the old block before the new one is opened,
            // otherwise it would land after the break.
            textAbgeben();
            cursor.insertBlock();
            cursor.setCharFormat(gr.format);
        } else if (w == "line") {
            // A line separator breaks the line but stays inside the paragraph.
            zeichen(QChar(QChar::LineSeparator));
        } else if (w == "tab") {
            zeichen(QLatin1Char('\t'));
        } else if (w == "b") {
            formatAendern([&](QTextCharFormat &f) { f.setFontWeight(an ? QFont::Bold : QFont::Normal); });
        } else if (w == "i") {
            formatAendern([&](QTextCharFormat &f) { f.setFontItalic(an); });
        } else if (w == "ul") {
            formatAendern([&](QTextCharFormat &f) { f.setFontUnderline(an); });
        } else if (w == "ulnone") {
            formatAendern([&](QTextCharFormat &f) { f.setFontUnderline(false); });
        } else if (w == "plain") {
            formatAendern([&](QTextCharFormat &f) { f = QTextCharFormat(); });
        } else if (w == "f" && hatWert) {
            // A number the font table did not define leaves the font as it was.
            const QString name = schriften.value(iwert);
            if (!name.isEmpty())
                formatAendern([&](QTextCharFormat &f) { f.setFontFamilies({name}); });
        } else if (w == "fs" && hatWert && iwert > 0 && iwert <= 3276) {
            // \fs counts half points: \fs21 is 10.5 pt. Zero, negative and oversized values are
            // ignored by the condition above.
            formatAendern([&](QTextCharFormat &f) { f.setFontPointSize(iwert / 2.0); });
        } else if (w == "cf" && hatWert) {
            // Index 0, an index outside the table and an empty entry all give an invalid colour,
            // which clears the foreground back to automatic.
            const QColor farbe = iwert > 0 && iwert < farben.size() ? farben.at(iwert) : QColor();
            formatAendern([&](QTextCharFormat &f) {
                if (farbe.isValid())
                    f.setForeground(farbe);
                else
                    f.clearForeground();
            });
        } else if (w == "uc" && hatWert) {
            gr.ucSprung = std::clamp(iwert, 0, 10);
        } else if (w == "u" && hatWert) {
            zeichen(QChar(static_cast<char16_t>(wert < 0 ? wert + 65536 : wert)));
            // Set after the character is delivered; set earlier, the skip would swallow the
            // character itself.
            sprung = gr.ucSprung;
        } else if (w == "emdash") {
            zeichen(QChar(0x2014));
        } else if (w == "endash") {
            zeichen(QChar(0x2013));
        } else if (w == "bullet") {
            zeichen(QChar(0x2022));
        } else if (w == "lquote") {
            zeichen(QChar(0x2018));
        } else if (w == "rquote") {
            zeichen(QChar(0x2019));
        } else if (w == "ldblquote") {
            zeichen(QChar(0x201C));
        } else if (w == "rdblquote") {
            zeichen(QChar(0x201D));
        }
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray &d;
    QTextDocument &doc;
    QTextCursor cursor;
    QList<Gruppe> stapel;
    // Number of open groups that were not pushed because of the depth bound.
    int zuTief = 0;
    int sprung = 0;
    QString puffer;
    QHash<int, QString> schriften;
    // Key for the font name being read, -1 while none is known.
    int schriftNummer = -1;
    QString schriftName;
    QList<QColor> farben;
    int rot = 0, gruen = 0, blau = 0;
    // True once a component was given for the current entry; tells black from an empty entry.
    bool farbeGesetzt = false;
};

QByteArray textEscapen(const QString &t)
{
    QByteArray a;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            a += '\\';
            a += char(u);
        } else if (u == '\t') {
            // The trailing blank ends the control word; without it a following letter would become
            // part of its name.
            a += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n' || u == QChar::ParagraphSeparator) {
            a += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            a += char(u);
        } else if (u < 0x20) {
            continue;
        } else {
            const unsigned char b = CodePage::zeichenNachAnsi(c);
            if (b != '?' && b >= 0x80) {
                a += "\\'";
                a += QByteArray::number(b, 16).rightJustified(2, '0');
            } else {
                a += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
            }
        }
    }
    return a;
}

} // namespace

bool istRtf(const QByteArray &daten)
{
    return daten.trimmed().startsWith("{\\rtf");
}

bool lesen(const QByteArray &rtf, QTextDocument &dokument)
{
    dokument.clear();
    if (!istRtf(rtf))
        return false;
    Leser l(rtf, dokument);
    l.lesen();
    return true;
}

QByteArray schreiben(const QTextDocument &dokument)
{
    const QFont standard = dokument.defaultFont();
    QStringList schriften;
    QList<QColor> farben;
    auto schriftNummer = [&](const QString &name) {
        qsizetype i = schriften.indexOf(name);
        if (i < 0) {
            schriften.append(name);
            i = schriften.size() - 1;
        }
        return int(i);
    };
    // Numbers are one higher than the list index because the table written below starts with an
    // empty entry.
    auto farbNummer = [&](const QColor &f) {
        qsizetype i = farben.indexOf(f);
        if (i < 0) {
            farben.append(f);
            i = farben.size() - 1;
        }
        return int(i) + 1; // 0 is the automatic colour
    };
    // Registered first so that the default font gets number 0, which \deff0 in the header refers
    // to.
    schriftNummer(standard.family());

    QByteArray koerper;
    for (QTextBlock b = dokument.begin(); b.isValid(); b = b.next()) {
        // The break stands between blocks, not after the last one, so reading the result back adds
        // no empty paragraph.
        if (b != dokument.begin())
            koerper += "\\par\r\n";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid())
                continue;
            const QTextCharFormat f = fr.charFormat();
            const QStringList familien = f.fontFamilies().toStringList();
            const QString familie = familien.isEmpty() ? standard.family() : familien.first();
            // A fragment without its own size takes the document's default.
            const double punkte = f.fontPointSize() > 0 ? f.fontPointSize() : standard.pointSizeF();
            // Each fragment is a group of its own, so its attributes end at the brace and need no
            // switching off.
            koerper += "{\\f" + QByteArray::number(schriftNummer(familie));
            // Size in half points, rounded: 10.5 pt gives 21. The lower bound of 1 also covers a
            // default font set in pixels, whose point size is -1.
            koerper += "\\fs" + QByteArray::number(std::max(1, int(std::lround(punkte * 2))));
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
                koerper += "\\cf" + QByteArray::number(farbNummer(f.foreground().color().toRgb()));
            if (f.fontWeight() >= QFont::Bold)
                koerper += "\\b";
            if (f.fontItalic())
                koerper += "\\i";
            if (f.fontUnderline())
                koerper += "\\ul";
            // Ends the last control word. The reader eats this blank, so one that begins the
            // fragment's text is kept.
            koerper += ' ';
            koerper += textEscapen(fr.text());
            koerper += '}';
        }
    }

    // Put together after the body because the fonts and colours in use are known by then.
    QByteArray a = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < schriften.size(); ++i)
        a += "{\\f" + QByteArray::number(i) + "\\fnil " + textEscapen(schriften.at(i)) + ";}";
    a += "}\r\n{\\colortbl ;";
    for (const QColor &f : farben)
        a += "\\red" + QByteArray::number(f.red()) + "\\green" + QByteArray::number(f.green()) + "\\blue"
             + QByteArray::number(f.blue()) + ';';
    a += "}\r\n\\pard\\plain ";
    a += koerper;
    a += "}\r\n";
    return a;
}

} // namespace Rtf
