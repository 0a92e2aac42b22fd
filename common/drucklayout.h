#pragma once
// The print layout every program prints through: running text collected word by word and
// broken at the right edge (left, right, centred, justified), numeric format codes, fonts,
// colours, margins, lines and rectangles on the program-wide printer component. Positions
// are in layout units (1 mm) or in device units (0.1 mm).
#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class Drucker;

struct DruckZustand {
    // Print layout.
    qint32 x = 0;                  // device units
    qint32 y = 0;                  // device units, top of the current line
    float zeilenabstand = 1.0f;    // factor on the font height
    qint32 einheit = 10;           // device units per layout unit
    qint32 linksEinzug = 0;        // layout units
    qint32 rechtsEinzug = 0;       // layout units
    qint32 ausrichtung = 1;        // 1 left, 2 right, 3 centred, 4 justified
    qint32 deckend = 0;            // 0: text is printed without background
    QString druckzeile;            // words collected, not yet printed

    // Grid print settings.
    qint32 horizontalLinienIntervall = 1;
    qint32 schriftgroesseFest = 0;                       // not 0: cell text size in points
    QString spaltenCodes = QString(20, QLatin1Char('l')); // per column: l r z o a
    double schriftFaktor = 3.8;

    // Barcode picture: 1 turns it a quarter turn.
    unsigned char barcodeDrehen = 0;

    // Lowest line of the content in layout units from the top (0: the printable height):
    // a print form keeps its objects above its footer. Text below it is not printed, a
    // table is cut at a row with a mark, a picture shrinks to fit; each says so in the log.
    qint32 unterkante = 0;
    // Set when text of the current object fell below the content (DruckInitialisieren
    // clears it); the first such line is logged.
    bool textGekuerzt = false;

    // The program-wide printer component; without one set the layout uses its own.
    Drucker *drucker = nullptr;
    std::shared_ptr<Drucker> eigenerDrucker;
};

DruckZustand &druckZustand();
// Back to the start values (the printer component reference is cleared).
void druckZustandZuruecksetzen();
// The printer component everything prints on.
Drucker &druckerKomponente();
// Sets the program-wide printer component (not owned; nullptr: the layout's own).
void druckerKomponenteSetzen(Drucker *drucker);

// A note of the printing for the program's log (a print that was cut or shrunk): the
// program's message log where the program set one, the standard error output otherwise.
void DruckHinweis(const QString &text);
void DruckHinweisZielSetzen(std::function<void(const QString &)> ziel);
// The content's lowest line in device units (unterkante, or the printable height).
int DruckUnterkante();

int DruckInitialisieren();
int DruckText(const QString &text);
int DruckTextAusPuffer(const QString &puffer);
void DruckZeileAusgeben();
void DruckNeueZeile();
int DruckPosition(int spalte, int zeile);
void DruckPositionPixel(int x, int y);
void DruckSchriftgroesse(int punkte);
void DruckSchriftart(const QString &name);
void DruckSchriftfarbe(const QColor &farbe);
void DruckHintergrundfarbe(const QColor &farbe);
int DruckSteuercode(const QString &code);
void DruckRaender(int links, int rechts, int oben, int unten);
void DruckMoveTo(int x, int y);
void DruckLineTo(int x, int y);
void DruckMoveToPixel(int x, int y);
void DruckLineToPixel(int x, int y);
void DruckRahmen(int x, int y, int breite, int hoehe);
void DruckRechteck(int x, int y, int breite, int hoehe);
void DruckStiftfarbe(const QColor &farbe);
void DruckStiftbreite(int breite);
void DruckStiftstil(Qt::PenStyle stil);
int Betrag(int wert);
