/*
 * Carries print output from canvas calls to a printer, a PDF file or a recording. The canvas notes
 * a command with the current font, brush and pen if recording is on, then paints it if it has a
 * painter. beginDoc() resolves the target, opens the painter and lends it to the canvas; newPage()
 * moves on; endDoc() or abortDoc() takes it back. Coordinates stay at 254 units per inch, and the
 * painter's transform adds the margins and the real resolution. Test printers are shared by all
 * instances and divert printer output to PDF files.
 */
#include "platform/drucker.h"

#include "platform/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

// ---------------------------------------------------------------------------------------
// Canvas

QFont DruckCanvasSchrift(const DruckCanvas::Schrift &s)
{
    QFont f(s.name);
    // The sign is dropped, so -28 becomes 28 pixels. The lower bound is needed because Qt refuses
    // a pixel size of 0.
    f.setPixelSize(std::max(1, std::abs(s.hoehe)));
    f.setBold(s.fett);
    f.setItalic(s.kursiv);
    f.setUnderline(s.unterstrichen);
    f.setStrikeOut(s.durchgestrichen);
    return f;
}

int DruckCanvas::textBreite(const QString &text) const
{
    if (m_painter) {
        const QFontMetrics fm(DruckCanvasSchrift(font), m_painter->device());
        return fm.horizontalAdvance(text);
    }
    // Without a painter the width is an estimate that does not depend on installed fonts: height
    // -28 gives 14 per character, so ten characters measure 140.
    const int breite = m_festeBreite > 0 ? m_festeBreite : std::max(1, std::abs(font.hoehe) / 2);
    return static_cast<int>(text.size()) * breite;
}

int DruckCanvas::textHoehe(const QString &text) const
{
    if (m_painter) {
        const QFontMetrics fm(DruckCanvasSchrift(font), m_painter->device());
        return fm.height();
    }
    return std::abs(font.hoehe);
}

// Copies the drawing state into the entry, so later changes to font, brush or pen do not alter
// what was recorded.
DruckCanvas::Eintrag DruckCanvas::eintrag(Eintrag::Art art) const
{
    Eintrag e;
    e.art = art;
    e.seite = m_seite;
    e.schrift = font;
    e.pinsel = brush;
    e.stift = pen;
    return e;
}

void DruckCanvas::aufzeichnen(const Eintrag &e)
{
    if (m_aufzeichnung)
        m_aufzeichnung->append(e);
}

// Needs a painter; callers check for one first. It runs before drawing because the public state
// may have been changed since the last call.
void DruckCanvas::painterVorbereiten() const
{
    QPen p(pen.farbe);
    p.setWidth(pen.breite);
    p.setStyle(pen.stil);
    p.setJoinStyle(Qt::MiterJoin);
    m_painter->setPen(p);
    m_painter->setBrush(QBrush(brush.farbe, brush.stil));
    m_painter->setFont(DruckCanvasSchrift(font));
}

void DruckCanvas::textOut(int x, int y, const QString &text)
{
    Eintrag e = eintrag(Eintrag::Text);
    e.p1 = QPoint(x, y);
    e.text = text;
    aufzeichnen(e);
    if (!m_painter)
        return;
    painterVorbereiten();
    const QFontMetrics fm(DruckCanvasSchrift(font), m_painter->device());
    if (brush.stil != Qt::NoBrush)
        m_painter->fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), QBrush(brush.farbe, brush.stil));
    // Text takes the font's colour, not the pen colour just set by painterVorbereiten().
    // drawText() expects the baseline, hence the ascent added to y.
    m_painter->setPen(font.farbe);
    m_painter->drawText(QPoint(x, y + fm.ascent()), text);
}

void DruckCanvas::textRect(const QRect &clip, int x, int y, const QString &text)
{
    Eintrag e = eintrag(Eintrag::TextGeschnitten);
    e.p1 = QPoint(x, y);
    e.rechteck = clip;
    e.text = text;
    aufzeichnen(e);
    if (!m_painter)
        return;
    // Saving and restoring confines the clip to this one text; intersecting respects a clip
    // already in force.
    m_painter->save();
    m_painter->setClipRect(clip, Qt::IntersectClip);
    painterVorbereiten();
    const QFontMetrics fm(DruckCanvasSchrift(font), m_painter->device());
    // Fills the whole clip rectangle, whereas textOut() fills just the cell of the text.
    if (brush.stil != Qt::NoBrush)
        m_painter->fillRect(clip, QBrush(brush.farbe, brush.stil));
    m_painter->setPen(font.farbe);
    m_painter->drawText(QPoint(x, y + fm.ascent()), text);
    m_painter->restore();
}

void DruckCanvas::lineTo(int x, int y)
{
    Eintrag e = eintrag(Eintrag::Linie);
    e.p1 = penPos;
    e.p2 = QPoint(x, y);
    aufzeichnen(e);
    if (m_painter) {
        painterVorbereiten();
        m_painter->drawLine(penPos, QPoint(x, y));
    }
    // Moves on without a painter too, so connected lines are recorded with the right starting
    // points.
    penPos = QPoint(x, y);
}

void DruckCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    Eintrag e = eintrag(Eintrag::Rechteck);
    // Recorded with the corners as passed, before they are sorted and before empty rectangles are
    // skipped for painting.
    e.rechteck = QRect(QPoint(x1, y1), QPoint(x2, y2));
    aufzeichnen(e);
    if (!m_painter)
        return;
    painterVorbereiten();
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int o = std::min(y1, y2), u = std::max(y1, y2);
    if (r - l < 1 || u - o < 1)
        return;
    if (brush.stil != Qt::NoBrush)
        m_painter->fillRect(QRect(l, o, r - l, u - o), QBrush(brush.farbe, brush.stil));
    if (pen.stil != Qt::NoPen) {
        // The area is already filled, so the brush is switched off for the outline. Qt draws a
        // one-unit outline one larger than the rectangle: for (0, 0)-(100, 50) the size 99 x 49
        // keeps it within 0..99 and 0..49.
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRect(QRect(l, o, r - l - 1, u - o - 1));
    }
}

void DruckCanvas::polygon(const QPolygon &punkte)
{
    Eintrag e = eintrag(Eintrag::Polygon);
    e.punkte = punkte;
    aufzeichnen(e);
    if (m_painter) {
        painterVorbereiten();
        m_painter->drawPolygon(punkte);
    }
}

void DruckCanvas::stretchDraw(const QRect &ziel, const QImage &bild)
{
    Eintrag e = eintrag(Eintrag::Bild);
    e.rechteck = ziel;
    e.bildGroesse = bild.size();
    aufzeichnen(e);
    if (m_painter)
        m_painter->drawImage(ziel, bild);
}

void DruckCanvas::neueSeiteVermerken()
{
    aufzeichnen(eintrag(Eintrag::NeueSeite));
}

// ---------------------------------------------------------------------------------------
// Printer component

Drucker::Drucker() = default;

Drucker::~Drucker()
{
    // A painter has to finish before its printer is destroyed. The member order agrees with this:
    // m_painter is declared after m_printer and so goes first.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

namespace {

struct TestdruckerStand {
    QList<Drucker::Testdrucker> liste;
    bool fehler = false;
};

// One state for all Drucker objects, created at first use.
TestdruckerStand &testStand()
{
    static TestdruckerStand s;
    return s;
}

QList<Drucker::Testdrucker> testdruckerAusUmgebung()
{
    QList<Drucker::Testdrucker> l;
    const QString umgebung = qEnvironmentVariable("VALDRIX_TESTDRUCKER");
    for (const QString &eintrag : umgebung.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype gleich = eintrag.indexOf(QLatin1Char('='));
        // Splits at the first '=', so a path may contain more of them. "A=a.pdf;B=b.pdf" gives two
        // printers; entries without '=' or without a name are dropped.
        if (gleich > 0)
            l.append({eintrag.left(gleich), eintrag.mid(gleich + 1)});
    }
    return l;
}

} // namespace

void Drucker::setzeTestdrucker(const QList<Testdrucker> &liste)
{
    testStand().liste = liste;
}

QList<Drucker::Testdrucker> Drucker::testdrucker()
{
    // A list set in code wins over the environment, which is read anew on each call.
    if (!testStand().liste.isEmpty())
        return testStand().liste;
    return testdruckerAusUmgebung();
}

void Drucker::setzeListenFehler(bool fehler)
{
    testStand().fehler = fehler;
}

bool Drucker::listenFehler()
{
    return testStand().fehler;
}

QStringList Drucker::druckerListe()
{
    const QList<Testdrucker> test = testdrucker();
    if (test.isEmpty())
        return QPrinterInfo::availablePrinterNames();
    QStringList namen;
    for (const Testdrucker &t : test)
        namen << t.name;
    return namen;
}

namespace {

// The PDF file a test printer of that index writes to; empty for a real printer.
QString testdruckerDatei(int index)
{
    const QList<Drucker::Testdrucker> test = Drucker::testdrucker();
    if (test.isEmpty())
        return {};
    // Index -1 and indexes beyond the list use the first test printer, matching the name
    // druckerName() returns for them.
    if (index < 0 || index >= test.size())
        index = 0;
    return test.at(index).pdfDatei;
}

} // namespace

bool Drucker::setzeDruckerIndex(int index)
{
    if (index < -1 || index >= druckerListe().size())
        return false;
    m_index = index;
    return true;
}

bool Drucker::setzeDruckerName(const QString &name)
{
    // With repeated names the first match is taken; a later one can be reached by its index.
    const int i = druckerListe().indexOf(name);
    if (i < 0)
        return false;
    m_index = i;
    return true;
}

QString Drucker::druckerName() const
{
    const QStringList liste = druckerListe();
    // The list is read afresh, so a stored index may have fallen out of range; the default then
    // applies.
    if (m_index >= 0 && m_index < liste.size())
        return liste.at(m_index);
    if (!testdrucker().isEmpty())
        return liste.value(0);
    return QPrinterInfo::defaultPrinterName();
}

void Drucker::setzeZiel(Ziel ziel, const QString &pdfDatei)
{
    // Both values are replaced together: a call without a file name clears an earlier one.
    m_ziel = ziel;
    m_pdfDatei = pdfDatei;
}

void Drucker::setzeAufzeichnen(bool an)
{
    m_aufzeichnen = an;
}

QSize Drucker::seitenGroesse() const
{
    QSizeF mm;
    if (m_printer)
        mm = m_printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
    else {
        // Before a document is open the size comes from the settings: A4 gives 2100 x 2970, in
        // landscape 2970 x 2100. An open printer's layout has its orientation applied already.
        mm = (papier.isValid() ? papier : QPageSize(QPageSize::A4)).size(QPageSize::Millimeter);
        if (orientation == Ausrichtung::Querformat)
            mm.transpose();
    }
    return QSize(static_cast<int>(std::lround(mm.width() * 10.0)), static_cast<int>(std::lround(mm.height() * 10.0)));
}

int Drucker::printableWidth() const
{
    // While printing, the margins taken at the start of the page count, so changed margins take
    // effect with the next page. A width of 2100 with margins of 100 on both sides leaves 1899.
    const int l = m_druckt ? m_seitenRandL : marginLeft;
    const int r = m_druckt ? m_seitenRandR : marginRight;
    return seitenGroesse().width() - l - r - 1;
}

int Drucker::printableHeight() const
{
    const int o = m_druckt ? m_seitenRandO : marginTop;
    const int u = m_druckt ? m_seitenRandU : marginBottom;
    return seitenGroesse().height() - o - u - 1;
}

int Drucker::aufloesung() const
{
    return m_printer && m_printer->resolution() > 0 ? m_printer->resolution() : 254;
}

// For example, 8 points give 28.2 and are stored as -28.
void Drucker::setFontSize(int punkte)
{
    // Points to device units at 254 units per inch, as a character height.
    m_canvas.font.hoehe = -static_cast<int>(std::lround(punkte * 254.0 / 72.0));
}

void Drucker::seiteEinrichten()
{
    m_seitenRandL = marginLeft;
    m_seitenRandO = marginTop;
    m_seitenRandR = marginRight;
    m_seitenRandU = marginBottom;
    if (m_painter) {
        // Without the reset, the transforms of successive pages would add up. Scaling comes first
        // so that the margins are scaled as well: at 508 dpi a left margin of 100 starts at dot
        // 200.
        m_painter->resetTransform();
        m_painter->scale(m_skalierung, m_skalierung);
        m_painter->translate(m_seitenRandL, m_seitenRandO);
    }
}

bool Drucker::einrichten()
{
    // A temporary printer carries the settings into the dialog. The members are written after it
    // is accepted, so cancelling leaves them as they were.
    QPrinter p(QPrinter::HighResolution);
    const bool test = m_ziel == Ziel::Drucker && !testdrucker().isEmpty();
    if (test) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(testdruckerDatei(m_index));
    } else if (m_ziel != Ziel::Drucker || druckerListe().isEmpty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(m_pdfDatei);
    } else {
        p.setPrinterName(druckerName());
    }
    p.setPageOrientation(orientation == Ausrichtung::Querformat ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (papier.isValid())
        p.setPageSize(papier);
    else if (p.outputFormat() == QPrinter::PdfFormat)
        p.setPageSize(QPageSize(QPageSize::A4));
    if (!Prompt::aktuell().drucker(p))
        return false;
    papier = p.pageLayout().pageSize();
    if (test) {
        // A test printer stays the printer chosen; it only writes a PDF file.
    } else if (p.outputFormat() == QPrinter::PdfFormat) {
        // A recording target stays one even though the dialog worked on a PDF printer; paper and
        // orientation are still taken over.
        if (m_ziel != Ziel::Aufzeichnung)
            setzeZiel(Ziel::PdfDatei, p.outputFileName());
    } else {
        setzeZiel(Ziel::Drucker);
        setzeDruckerName(p.printerName());
    }
    orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? Ausrichtung::Querformat
                                                                         : Ausrichtung::Hochformat;
    return true;
}

bool Drucker::beginDoc()
{
    if (m_druckt)
        return false;
    m_letztePdf.clear();
    const bool aufzeichnen = m_aufzeichnen || m_ziel == Ziel::Aufzeichnung;
    // The recording is not emptied here, so successive documents add up until aufzeichnungLeeren()
    // is called.
    m_canvas.setzeAufzeichnung(aufzeichnen ? &m_aufzeichnung : nullptr);
    m_canvas.setzePainter(nullptr);
    m_seite = 1;
    m_canvas.setzeSeite(1);

    if (m_ziel != Ziel::Aufzeichnung) {
        Ziel ziel = m_ziel;
        QString datei = m_pdfDatei;
        // Redirected in local variables, so m_ziel still names the printer afterwards.
        if (ziel == Ziel::Drucker && !testdrucker().isEmpty()) {
            ziel = Ziel::PdfDatei;
            datei = testdruckerDatei(m_index);
        } else if (ziel == Ziel::Drucker && druckerListe().isEmpty())
            ziel = Ziel::PdfDatei;
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (ziel == Ziel::PdfDatei) {
            if (datei.isEmpty()) {
                const QString name = title.isEmpty() ? QStringLiteral("Druck") : title;
                datei = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".pdf"));
            }
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(datei);
            m_printer->setPageSize(papier.isValid() ? papier : QPageSize(QPageSize::A4));
            m_letztePdf = datei;
        } else {
            m_printer->setPrinterName(druckerName());
            if (papier.isValid())
                m_printer->setPageSize(papier);
        }
        m_printer->setDocName(title);
        // Puts the origin at the paper's edge; the margins then come solely from the translation
        // in seiteEinrichten().
        m_printer->setFullPage(true);
        m_printer->setPageOrientation(orientation == Ausrichtung::Querformat ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
        m_printer->setResolution(254);
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer.get())) {
            // The canvas has not been given this painter yet, and m_druckt is still false, so
            // beginDoc() can be tried again.
            m_painter.reset();
            m_printer.reset();
            m_letztePdf.clear();
            return false;
        }
        // The scale uses the resolution reported back, as a printer may not grant the 254
        // requested: 508 dpi gives 2.0.
        m_skalierung = m_printer->resolution() / 254.0;
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_canvas.setzePainter(m_painter.get());
    }
    m_druckt = true;
    seiteEinrichten();
    return true;
}

void Drucker::newPage()
{
    if (!m_druckt)
        return;
    // Runs while the canvas still has the old page's number and origin, so waiting text lands on
    // that page.
    if (m_vorSeitenende)
        m_vorSeitenende();
    if (m_printer)
        m_printer->newPage();
    // Raised before the marker is recorded, so the marker between pages 1 and 2 carries number 2.
    ++m_seite;
    m_canvas.setzeSeite(m_seite);
    m_canvas.neueSeiteVermerken();
    seiteEinrichten();
}

bool Drucker::endDoc()
{
    if (!m_druckt)
        return false;
    if (m_vorSeitenende)
        m_vorSeitenende();
    bool ok = true;
    // The document closes even if this fails; the result is just passed on. Recording alone
    // returns true.
    if (m_painter)
        ok = m_painter->end();
    m_canvas.setzePainter(nullptr);
    m_canvas.setzeAufzeichnung(nullptr);
    // The painter is released before the printer it draws on. m_letztePdf stays set for the
    // caller.
    m_painter.reset();
    m_printer.reset();
    m_druckt = false;
    return ok;
}

void Drucker::abortDoc()
{
    if (!m_druckt)
        return;
    // Aborted before the painter ends, as ending it would complete the job normally. The page-end
    // callback is left out, so waiting text is not drawn.
    if (m_printer)
        m_printer->abort();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_canvas.setzePainter(nullptr);
    m_canvas.setzeAufzeichnung(nullptr);
    m_painter.reset();
    m_printer.reset();
    m_druckt = false;
    // Deleted once painter and printer are gone, since Windows does not remove a file still held
    // open. Clearing the path stops letztePdfDatei() from naming a deleted file.
    if (!m_letztePdf.isEmpty()) {
        QFile::remove(m_letztePdf);
        m_letztePdf.clear();
    }
}
