#pragma once
// The printer component every print routine draws on: a canvas in tenths of a millimetre
// (254 device units per inch) with its origin at the top-left margin corner, the four
// margins, a document title, orientation and the choice of printer. Output goes to a
// printer through QPrinter, to a PDF file (always when no printer is installed), or only
// into a recording of the canvas commands that tests read back.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// The canvas of the printer component (and of anything else drawn the same way): font,
// brush and pen are plain state read at every drawing call, so callers set them as they
// would on a window canvas.
class DruckCanvas {
public:
    struct Schrift {
        QString name = QStringLiteral("Arial");
        QColor farbe = Qt::black;
        bool fett = false;
        bool kursiv = false;
        bool unterstrichen = false;
        bool durchgestrichen = false;
        int hoehe = -28; // device units; negative: character height without the internal leading
        bool operator==(const Schrift &) const = default;
    };
    struct Pinsel {
        QColor farbe = Qt::white;
        Qt::BrushStyle stil = Qt::SolidPattern;
    };
    struct Stift {
        QColor farbe = Qt::black;
        int breite = 1;
        Qt::PenStyle stil = Qt::SolidLine;
    };
    // One recorded drawing command, in device units.
    struct Eintrag {
        enum Art { Text, TextGeschnitten, Linie, Rechteck, Polygon, Bild, NeueSeite };
        Art art = Text;
        int seite = 1;
        QPoint p1, p2;      // text origin (p1); line from p1 to p2
        QRect rechteck;     // rectangle (x1, y1)-(x2, y2) as given; clip of clipped text; picture target
        QPolygon punkte;
        QString text;
        QSize bildGroesse;  // picture: pixel size of the source
        Schrift schrift;
        Pinsel pinsel;
        Stift stift;
    };

    Schrift font;
    Pinsel brush;
    Stift pen;
    QPoint penPos;

    DruckCanvas() = default;
    explicit DruckCanvas(QPainter *painter) : m_painter(painter) {}

    // The painter drawn on (none: recording only, texts measured by a fixed width).
    void setzePainter(QPainter *painter) { m_painter = painter; }
    QPainter *painter() const { return m_painter; }
    // Width of one character when there is no painter to measure with; 0 = half the
    // font height.
    void setzeFesteZeichenbreite(int breite) { m_festeBreite = breite; }
    // Recording of every command (also while drawing on a painter).
    void setzeAufzeichnung(QVector<Eintrag> *aufzeichnung) { m_aufzeichnung = aufzeichnung; }
    void setzeSeite(int seite) { m_seite = seite; }

    // Setting a brush colour makes the brush solid again, as on a window canvas.
    void setzePinselfarbe(const QColor &farbe)
    {
        brush.farbe = farbe;
        brush.stil = Qt::SolidPattern;
    }

    int textBreite(const QString &text) const;
    int textHoehe(const QString &text) const;
    // Text with the top-left corner of its cell at (x, y); a solid brush fills the cell first.
    void textOut(int x, int y, const QString &text);
    // Text at (x, y) clipped to the rectangle.
    void textRect(const QRect &clip, int x, int y, const QString &text);
    void moveTo(int x, int y) { penPos = QPoint(x, y); }
    void lineTo(int x, int y);
    // Rectangle from (x1, y1) to (x2, y2), the right and bottom edges excluded: outlined
    // with the pen, filled with the brush.
    void rectangle(int x1, int y1, int x2, int y2);
    void polygon(const QPolygon &punkte);
    void stretchDraw(const QRect &ziel, const QImage &bild);
    void neueSeiteVermerken();

private:
    Eintrag eintrag(Eintrag::Art art) const;
    void aufzeichnen(const Eintrag &e);
    void painterVorbereiten() const;

    QPainter *m_painter = nullptr;
    QVector<Eintrag> *m_aufzeichnung = nullptr;
    int m_festeBreite = 0;
    int m_seite = 1;
};

// QFont of a canvas font (pixel size = height in device units).
class QFont;
QFont DruckCanvasSchrift(const DruckCanvas::Schrift &schrift);

class Drucker {
public:
    enum class Ziel { Drucker, PdfDatei, Aufzeichnung };
    enum class Ausrichtung { Hochformat, Querformat };

    Drucker();
    ~Drucker();
    Drucker(const Drucker &) = delete;
    Drucker &operator=(const Drucker &) = delete;

    // The installed printers; the index -1 stands for the system's default printer.
    // While a test printer list is set, it is the list instead.
    static QStringList druckerListe();

    // Test printers: names bound to PDF files, so the paths "printer installed" run
    // without one. Set here or by the environment variable VALDRIX_TESTDRUCKER
    // ("name=file.pdf", several separated by ';'; names may repeat). An empty list set
    // here gives the environment (or the system's printers) back.
    struct Testdrucker {
        QString name;
        QString pdfDatei;
    };
    static void setzeTestdrucker(const QList<Testdrucker> &liste);
    static QList<Testdrucker> testdrucker();
    // Asking for the printers fails while set (a broken spooler); for tests.
    static void setzeListenFehler(bool fehler);
    static bool listenFehler();
    int druckerIndex() const { return m_index; }
    // false (index unchanged) when there is no such printer.
    bool setzeDruckerIndex(int index);
    bool setzeDruckerName(const QString &name);
    QString druckerName() const;

    // Where the next document goes. A PDF file without a name goes to "<title>.pdf" in the
    // program folder. Ziel::Drucker falls back to that PDF file when no printer is installed.
    void setzeZiel(Ziel ziel, const QString &pdfDatei = {});
    Ziel ziel() const { return m_ziel; }
    // The PDF file the last document was written to (empty when it went elsewhere).
    QString letztePdfDatei() const { return m_letztePdf; }

    // The printer set-up dialog through the prompt interface: printer or PDF file and
    // orientation. false when it was cancelled; nothing changes then.
    bool einrichten();

    QString title;
    Ausrichtung orientation = Ausrichtung::Hochformat;
    // The paper the set-up dialog chose; invalid: the printer's own (A4 for a PDF file).
    QPageSize papier;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;

    // Document: false when the output cannot be opened.
    bool beginDoc();
    void newPage();
    bool endDoc();
    // Drops the document under way: nothing more is drawn, a PDF file begun is removed.
    void abortDoc();
    bool printing() const { return m_druckt; }
    int seite() const { return m_seite; }

    // Usable width and height of the page in device units (page less margins, less 1).
    int printableWidth() const;
    int printableHeight() const;
    // Page size in device units for the current orientation.
    QSize seitenGroesse() const;
    // Dots per inch of the output under way (the device units' 254 without one).
    int aufloesung() const;

    // Canvas font size in points under the metric scaling.
    void setFontSize(int punkte);
    DruckCanvas &canvas() { return m_canvas; }

    // Every canvas command of the documents is kept here while recording is on
    // (always on for Ziel::Aufzeichnung).
    void setzeAufzeichnen(bool an);
    const QVector<DruckCanvas::Eintrag> &aufzeichnung() const { return m_aufzeichnung; }
    void aufzeichnungLeeren() { m_aufzeichnung.clear(); }

    // Called before a page or the document ends, so that text still waiting in the print
    // layout reaches the page it was written for.
    void setzeVorSeitenende(std::function<void()> f) { m_vorSeitenende = std::move(f); }

private:
    void seiteEinrichten();

    DruckCanvas m_canvas;
    QVector<DruckCanvas::Eintrag> m_aufzeichnung;
    bool m_aufzeichnen = false;
    Ziel m_ziel = Ziel::Drucker;
    QString m_pdfDatei;
    QString m_letztePdf;
    int m_index = -1;
    bool m_druckt = false;
    int m_seite = 0;
    // Margins in force on the current page (taken at its start).
    int m_seitenRandL = 0, m_seitenRandO = 0, m_seitenRandR = 0, m_seitenRandU = 0;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    double m_skalierung = 1.0;
    std::function<void()> m_vorSeitenende;
};

// Ends a document that is still open when the scope is left (an error, an early return):
// it is aborted, so the next print can begin. beenden() ends it normally.
class DruckDokumentWaechter {
public:
    explicit DruckDokumentWaechter(Drucker &drucker) : m_drucker(drucker) {}
    ~DruckDokumentWaechter()
    {
        if (m_drucker.printing())
            m_drucker.abortDoc();
    }
    bool beenden() { return m_drucker.endDoc(); }
    DruckDokumentWaechter(const DruckDokumentWaechter &) = delete;
    DruckDokumentWaechter &operator=(const DruckDokumentWaechter &) = delete;

private:
    Drucker &m_drucker;
};
