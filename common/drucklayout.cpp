/*
 * Lays running text out on the current printer canvas and draws lines and frames beside it.
 * DruckText gathers words in druckzeile and prints a line once the next word no longer fits or a
 * line break comes; what is left waits for DruckZeileAusgeben. The functions that move the text
 * position or change the font or background colour run that flush first, because waiting words are
 * measured and printed with whatever the canvas holds at output time. Position, alignment, spacing
 * and printer sit in one DruckZustand shared by all callers.
 */
#include "common/drucklayout.h"

#include "common/druckerauswahl.h"

#include "common/texthilfen.h"
#include "platform/drucker.h"

#include <cmath>

namespace {

// Created at first use. A reset assigns new values to the same object, so references to it stay
// valid.
DruckZustand &instanz()
{
    static DruckZustand z;
    return z;
}

DruckCanvas &canvas()
{
    return druckerKomponente().canvas();
}

int breite(const QString &t)
{
    return canvas().textBreite(t);
}

// Right edge W - R*u and the parts of the width tests.
int druckbreite()
{
    return druckerKomponente().printableWidth();
}

// Width kept free at the right edge in device units: an indent of 5 layout units at 10 units each
// gives 50.
int rechterRand()
{
    const DruckZustand &z = instanz();
    return z.rechtsEinzug * z.einheit;
}

QString trimmen(const QString &t);

// The brush style is not put back afterwards, so a brush wanted for a shape has to be set after
// the last text output.
void hintergrundKlarWennNichtDeckend()
{
    if (instanz().deckend == 0)
        canvas().brush.stil = Qt::NoBrush;
}

void textAusgeben(const QString &t)
{
    DruckZustand &z = instanz();
    // A line that would reach below the content is left out, and the first one is logged.
    if (z.y + std::abs(canvas().font.hoehe) > DruckUnterkante() && !trimmen(t).isEmpty()) {
        // x still moves on by the width of text left out, so whatever follows on the line keeps
        // its place.
        if (!z.textGekuerzt)
            DruckHinweis(QStringLiteral("Druck gekürzt: Text unter dem Inhaltsbereich nicht gedruckt: \"")
                         + trimmen(t).left(40) + QStringLiteral("\""));
        z.textGekuerzt = true;
        z.x += breite(t);
        return;
    }
    canvas().textOut(z.x, z.y, t);
    z.x += breite(t);
}

// Centring: blanks in front of the line until it sits in the middle of what is left.
QString zentrieren(QString zeile)
{
    const DruckZustand &z = instanz();
    const int w = druckbreite();
    const int luecke = w - (breite(zeile) + z.x + rechterRand());
    const int haelfte = luecke / 2;
    const int leer = breite(QStringLiteral(" "));
    // A blank without width would never end the loop below.
    if (leer <= 0)
        return zeile;
    while (breite(zeile) + leer + z.x + rechterRand() <= w - haelfte)
        zeile.prepend(QLatin1Char(' '));
    return zeile;
}

// Strips blanks only; tabs and other white space stay, unlike with QString::trimmed.
QString trimmen(const QString &t)
{
    int a = 0, e = static_cast<int>(t.size());
    while (a < e && t.at(a) == QLatin1Char(' '))
        ++a;
    while (e > a && t.at(e - 1) == QLatin1Char(' '))
        --e;
    return t.mid(a, e - a);
}

// Justified output of a line broken by DruckText: the gaps grow blank by blank from the
// left, and whatever width is left goes into the first gap so the line ends at the edge.
void blocksatzAusgeben(QString zeile)
{
    DruckZustand &z = instanz();
    const int w = druckbreite();
    const int leer = breite(QStringLiteral(" "));
    // Looks for a blank before the last character. Without one the loop below would find nothing
    // to widen and never end.
    const int vorLetztem = static_cast<int>(zeile.left(std::max<qsizetype>(0, zeile.size() - 1)).indexOf(QLatin1Char(' ')));
    if (vorLetztem >= 0 && leer > 0) {
        int p = 1; // position counted from 1
        while (breite(zeile) + leer + z.x + rechterRand() <= w) {
            if (zeile.at(p - 1) == QLatin1Char(' ')) {
                zeile.insert(p - 1, QLatin1Char(' '));
                // Steps over the new blank and the one it was put in front of.
                p += 2;
            } else {
                p += 1;
            }
            if (p >= zeile.size())
                p = 1;
        }
    }
    const int rest = w - (breite(zeile) + z.x + rechterRand());
    const int laenge = static_cast<int>(zeile.size());
    // Number of characters up to and including the first blank; without a blank it becomes the
    // whole length and the second part is empty.
    int j = static_cast<int>(zeile.indexOf(QLatin1Char(' '))) + 1;
    if (j == 0)
        j = laenge;
    if (j == laenge - 1) {
        textAusgeben(zeile);
        return;
    }
    textAusgeben(zeile.left(j));
    canvas().textOut(z.x, z.y, QStringLiteral(" "));
    z.x += rest;
    textAusgeben(zeile.mid(j));
}

void zeilenflussVorSeitenende(Drucker *d)
{
    // Words still waiting must reach the page they belong to. The comparison stops a printer that
    // has since been replaced from flushing them onto its successor.
    d->setzeVorSeitenende([d] {
        if (&druckerKomponente() == d)
            DruckZeileAusgeben();
    });
}

// The pointer to member lets one function switch bold, italic, underline and strike-out.
void stil(bool DruckCanvas::Schrift::*bit, bool an)
{
    canvas().font.*bit = an;
}

} // namespace

// A field such as ausrichtung written through this reference takes effect without a flush, so
// words still waiting get the new alignment. Call DruckZeileAusgeben first to print them with the
// old one.
DruckZustand &druckZustand()
{
    return instanz();
}

namespace {
std::function<void(const QString &)> &hinweisZiel()
{
    static std::function<void(const QString &)> ziel;
    return ziel;
}
} // namespace

// The text goes through "%s" so that a percent sign in it is not read as a format.
void DruckHinweis(const QString &text)
{
    if (hinweisZiel())
        hinweisZiel()(text);
    else
        qWarning("%s", qPrintable(text));
}

void DruckHinweisZielSetzen(std::function<void(const QString &)> ziel)
{
    hinweisZiel() = std::move(ziel);
}

int DruckUnterkante()
{
    const DruckZustand &z = instanz();
    const int seite = druckerKomponente().printableHeight();
    // The page height caps the limit: unterkante 270 at 10 units each gives 2700 on a page 2770
    // high, but 2600 on one 2600 high.
    return z.unterkante > 0 ? std::min(seite, z.unterkante * z.einheit) : seite;
}

// Also gives up this state's hold on the layout's own printer. A reference obtained from XPrint1
// before must not be used afterwards; the next call creates a new component.
void druckZustandZuruecksetzen()
{
    instanz() = DruckZustand();
}

Drucker &druckerKomponente()
{
    DruckZustand &z = instanz();
    if (z.drucker)
        return *z.drucker;
    return XPrint1();
}

Drucker &XPrint1()
{
    DruckZustand &z = instanz();
    if (!z.eigenerDrucker) {
        z.eigenerDrucker = std::make_shared<Drucker>();
        z.eigenerDrucker->title = QStringLiteral("Valdrix");
        z.eigenerDrucker->canvas().font.name = QStringLiteral("Courier New");
    }
    return *z.eigenerDrucker;
}

// The caller keeps the component alive for as long as it is set here, since only the pointer is
// stored.
void druckerKomponenteSetzen(Drucker *drucker)
{
    instanz().drucker = drucker;
    if (drucker)
        zeilenflussVorSeitenende(drucker);
}

// Run at the start of each print. unterkante, the grid settings and the font styles such as bold
// keep their values.
int DruckInitialisieren()
{
    DruckZustand &z = instanz();
    // Text left over from an earlier print belongs to no page of this one.
    z.druckzeile.clear();
    z.linksEinzug = 0;
    z.rechtsEinzug = 0;
    // DruckPosition flushes druckzeile, which is why the line had to be emptied first.
    DruckPosition(0, 0);
    z.ausrichtung = 1;
    z.deckend = 0;
    z.zeilenabstand = 1.0f;
    z.einheit = 10;
    z.textGekuerzt = false;
    Drucker &d = druckerKomponente();
    zeilenflussVorSeitenende(&d);
    d.canvas().font.name = QStringLiteral("Arial");
    d.setFontSize(8);
    d.canvas().font.farbe = Qt::black;
    d.canvas().setzePinselfarbe(Qt::white);
    return 0;
}

// Returns -1 for empty text, else 0. The last words stay in druckzeile, so a second call continues
// the same line.
int DruckText(const QString &text)
{
    if (text.isEmpty())
        return -1;
    DruckZustand &z = instanz();
    hintergrundKlarWennNichtDeckend();
    const int w = druckbreite();
    QString t = text;
    const int n = static_cast<int>(t.size());
    int s = 0;
    int leerZustand = 0;
    bool umbruch = false;
    // A word is cut off when the next one begins and keeps its trailing blanks; leerZustand is 0
    // inside a word, 1 after a blank, 2 when the word is complete. "ab cd\nef" gives "ab ", then
    // "cd" with a line break, then " ef", because the blank replacing the break goes to the next
    // word.
    for (int i = 0; i < n; ++i) {
        if (t.at(i) == QLatin1Char('\r'))
            t[i] = QLatin1Char(' ');
        if (t.at(i) == QLatin1Char('\n')) {
            t[i] = QLatin1Char(' ');
            umbruch = true;
        }
        const bool blank = t.at(i) == QLatin1Char(' ');
        if (blank)
            leerZustand = 1;
        if ((!blank && leerZustand == 1) || umbruch)
            leerZustand = 2;
        const bool letztes = i == n - 1;
        if (leerZustand != 2 && !letztes)
            continue;
        const QString wort = letztes ? t.mid(s, i - s + 1) : t.mid(s, i - s);
        s = letztes ? i + 1 : i;
        leerZustand = 0;

        // The word's trailing blanks count towards the width. A break still pending when this
        // branch is taken stays set and is taken up with the next character.
        if (breite(wort) + breite(z.druckzeile) + z.x + rechterRand() > w) {
            if (!z.druckzeile.isEmpty()) {
                QString zeile = trimmen(z.druckzeile);
                bool gedruckt = false;
                if (z.ausrichtung == 2)
                    z.x = w - rechterRand() - breite(zeile);
                else if (z.ausrichtung == 3)
                    zeile = zentrieren(zeile);
                else if (z.ausrichtung == 4) {
                    blocksatzAusgeben(zeile);
                    gedruckt = true;
                }
                if (!gedruckt)
                    textAusgeben(zeile);
                // DruckNeueZeile flushes druckzeile, so without this the line would be printed
                // twice.
                z.druckzeile.clear();
                DruckNeueZeile();
                leerZustand = 0;
            }
            // A word wider than the whole line is not divided; it starts the line and runs past
            // the edge.
            z.druckzeile += wort;
        } else {
            z.druckzeile += wort;
            if (umbruch) {
                DruckNeueZeile();
                umbruch = false;
            }
        }
    }
    return 0;
}

int DruckTextAusPuffer(const QString &puffer)
{
    DruckText(PufferNachText(puffer));
    return 0;
}

// Prints the waiting words at the current position without moving down. Justified text comes out
// left-aligned here, as the last line of a paragraph should, and left-aligned text keeps its
// trailing blanks so that text following in another font stays separated.
void DruckZeileAusgeben()
{
    DruckZustand &z = instanz();
    hintergrundKlarWennNichtDeckend();
    if (z.druckzeile.isEmpty())
        return;
    QString zeile = z.druckzeile;
    if (z.ausrichtung == 2) {
        while (zeile.endsWith(QLatin1Char(' ')))
            zeile.chop(1);
        z.x = druckbreite() - rechterRand() - breite(zeile);
    } else if (z.ausrichtung == 3) {
        zeile = zentrieren(zeile);
    }
    z.druckzeile.clear();
    textAusgeben(zeile);
}

void DruckNeueZeile()
{
    // The flush needs the old position, so it comes before x and y change.
    DruckZeileAusgeben();
    DruckZustand &z = instanz();
    z.x = z.linksEinzug * z.einheit;
    // The step follows the font set now: height 28 with factor 0.8 gives 22.4, cut to 22.
    const float schritt = static_cast<float>(std::abs(canvas().font.hoehe)) * z.zeilenabstand;
    z.y += static_cast<qint32>(std::trunc(schritt));
}

// Takes layout units and returns the device units per layout unit. The left indent is not added;
// it applies only from the next DruckNeueZeile.
int DruckPosition(int spalte, int zeile)
{
    DruckZeileAusgeben();
    DruckZustand &z = instanz();
    z.x = spalte * z.einheit;
    z.y = zeile * z.einheit;
    return z.einheit;
}

void DruckPositionPixel(int x, int y)
{
    DruckZeileAusgeben();
    instanz().x = x;
    instanz().y = y;
}

void DruckSchriftgroesse(int punkte)
{
    DruckZeileAusgeben();
    druckerKomponente().setFontSize(punkte);
}

void DruckSchriftart(const QString &name)
{
    DruckZeileAusgeben();
    canvas().font.name = name;
}

void DruckSchriftfarbe(const QColor &farbe)
{
    DruckZeileAusgeben();
    canvas().font.farbe = farbe;
}

// While deckend is 0 the next text output clears the brush style again.
void DruckHintergrundfarbe(const QColor &farbe)
{
    DruckZeileAusgeben();
    canvas().setzePinselfarbe(farbe);
}

// An unknown code still flushes the waiting words, changes nothing else and returns 0.
int DruckSteuercode(const QString &code)
{
    DruckZeileAusgeben();
    using S = DruckCanvas::Schrift;
    DruckZustand &z = instanz();
    if (code == QLatin1String("13")) stil(&S::fett, true);
    else if (code == QLatin1String("14")) stil(&S::fett, false);
    else if (code == QLatin1String("17")) stil(&S::kursiv, true);
    else if (code == QLatin1String("18")) stil(&S::kursiv, false);
    else if (code == QLatin1String("15")) stil(&S::unterstrichen, true);
    else if (code == QLatin1String("16")) stil(&S::unterstrichen, false);
    else if (code == QLatin1String("49")) stil(&S::durchgestrichen, true);
    else if (code == QLatin1String("50")) stil(&S::durchgestrichen, false);
    else if (code == QLatin1String("6")) z.zeilenabstand = 1.0f;
    else if (code == QLatin1String("5")) z.zeilenabstand = 0.8f;
    else if (code == QLatin1String("4")) z.zeilenabstand = 0.6f;
    else if (code == QLatin1String("7") || code == QLatin1String("20") || code == QLatin1String("26")
             || code == QLatin1String("29") || code == QLatin1String("48"))
        DruckSchriftgroesse(12);
    else if (code == QLatin1String("8")) DruckSchriftgroesse(10);
    else if (code == QLatin1String("19")) DruckSchriftgroesse(14);
    else if (code == QLatin1String("25")) DruckSchriftgroesse(9);
    else if (code == QLatin1String("28")) DruckSchriftgroesse(6);
    else if (code == QLatin1String("47")) DruckSchriftgroesse(8);
    else if (code == QLatin1String("3")) {
        // Back to 12 points with all four styles off; the line spacing stays as it is.
        for (const char *c : {"7", "14", "16", "18", "50"})
            DruckSteuercode(QLatin1String(c));
        canvas().font.farbe = Qt::black;
        canvas().font.name = QStringLiteral("Courier");
        DruckRaender(25, 10, 10, 0);
    }
    return 0;
}

// The margins are stored on the current component, so another printer set later does not take them
// over.
void DruckRaender(int links, int rechts, int oben, int unten)
{
    const int u = instanz().einheit;
    Drucker &d = druckerKomponente();
    d.marginLeft = links * u;
    d.marginRight = rechts * u;
    d.marginTop = oben * u;
    d.marginBottom = unten * u;
}

// Drawing does not flush waiting text, because the pen position is separate from x and y of the
// text.
void DruckMoveTo(int x, int y)
{
    const int u = instanz().einheit;
    canvas().moveTo(x * u, y * u);
}

void DruckLineTo(int x, int y)
{
    const int u = instanz().einheit;
    canvas().lineTo(x * u, y * u);
}

void DruckMoveToPixel(int x, int y)
{
    canvas().moveTo(x, y);
}

void DruckLineToPixel(int x, int y)
{
    canvas().lineTo(x, y);
}

// Draws four lines in device units and ends at the starting corner. The parameter breite hides the
// measuring function of the same name.
void DruckRahmen(int x, int y, int breite, int hoehe)
{
    DruckCanvas &c = canvas();
    c.moveTo(x, y);
    c.lineTo(x, y + hoehe);
    c.lineTo(x + breite, y + hoehe);
    c.lineTo(x + breite, y);
    c.lineTo(x, y);
}

void DruckRechteck(int x, int y, int breite, int hoehe)
{
    // The canvas takes two opposite corners, not a width and height.
    canvas().rectangle(x, y, x + breite, y + hoehe);
}

void DruckStiftfarbe(const QColor &farbe)
{
    canvas().pen.farbe = farbe;
}

void DruckStiftbreite(int breite)
{
    canvas().pen.breite = breite;
}

void DruckStiftstil(Qt::PenStyle stil)
{
    canvas().pen.stil = stil;
}

int Betrag(int wert)
{
    return wert < 0 ? -wert : wert;
}
