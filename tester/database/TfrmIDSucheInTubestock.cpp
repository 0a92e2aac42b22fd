/*
 * Takes one line of typed or scanned text and leaves the number found in it in the shared database
 * state. Each show resets the answer to -1; the event filter then catches Enter in the text field
 * and starts the evaluation, which waits, parses the first line and closes the dialog with accept.
 * Esc closes it without touching the answer, so the caller still reads -1.
 */
#include "tester/database/TfrmIDSucheInTubestock.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "common/warten.h"
#include "tester/database/roehrendbzustand.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

// For "A12#345 x" the first "#" is at index 3, so t becomes "345 x" and the digit check passes at
// i = 0. The loops only test the start of t; the conversion gets all of t, handed over through
// TextNachPuffer, which must therefore come directly before PufferNachInt.
int TubestockIdAusZeile(const QString &zeile)
{
    QString t = zeile;
    const qsizetype raute = t.indexOf(QLatin1Char('#'));
    if (raute >= 0)
        t = t.mid(raute + 1);
    // The conversion reads leading digits (after blanks and a sign); without any there is
    // no ID, which is not the stock record 0.
    qsizetype i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' '))
        ++i;
    // One sign at most is skipped: "+-5" stops at the "-" and gives -1.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    // The size test comes first so that t[i] is not read past the end. isDigit also accepts
    // decimal digits of other scripts, so the comparison with '9' limits the check to 0 to 9.
    if (i >= t.size() || !t[i].isDigit() || t[i].unicode() > u'9')
        return -1;
    TextNachPuffer(t);
    return PufferNachInt();
}

TfrmIDSucheInTubestock::TfrmIDSucheInTubestock(QWidget *parent) : QDialog(parent)
{
    // memBarcodereader has no value until fensterBauen has run, so nothing may use it earlier.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmIDSucheInTubestock::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmIDSucheInTubestock"));
    setWindowTitle(QString());
    auto *raster = new QGridLayout(this);
    auto *labText = new QLabel(QStringLiteral("lade Messdaten aus tubestock.dbf nach #ID"), this);
    labText->setObjectName(QStringLiteral("labText"));
    raster->addWidget(labText, 0, 0, 1, 3);
    auto *labID = new QLabel(QStringLiteral("#ID:"), this);
    labID->setObjectName(QStringLiteral("labID"));
    memBarcodereader = new QPlainTextEdit(this);
    memBarcodereader->setObjectName(QStringLiteral("memBarcodereader"));
    memBarcodereader->setLineWrapMode(QPlainTextEdit::NoWrap);
    memBarcodereader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memBarcodereader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One line high, without wrapping or scroll bars, the multi-line edit looks like a single-line
    // field.
    memBarcodereader->setFixedHeight(QFontMetrics(memBarcodereader->font()).height() + 12);
    auto *labReturn = new QLabel(QStringLiteral("return"), this);
    labReturn->setObjectName(QStringLiteral("labReturn"));
    raster->addWidget(labID, 1, 0);
    raster->addWidget(memBarcodereader, 1, 1);
    raster->addWidget(labReturn, 1, 2);
    memBarcodereader->installEventFilter(this);
    FensterKonvention(this, QStringLiteral("IDSucheInTubestock"), Beschriftung::Unveraendert);
}

void TfrmIDSucheInTubestock::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmIDSucheInTubestock::FormActivate()
{
    // Reset at each show, or closing with Esc would hand the caller the ID of the previous search.
    roehrenDb().tubestockId = -1;
    memBarcodereader->setFocus();
    emit aktiviert();
}

void TfrmIDSucheInTubestock::memBarcodereaderEnter()
{
    // A further Enter that gets through during the wait ends here, so one scan is not evaluated
    // twice.
    if (m_laeuft)
        return;
    m_laeuft = true;
    // A scanner may still be sending the rest of its code.
    WartenMs(350);
    // Only the text before the first line feed counts: "#42" followed by a second line is
    // evaluated as "#42". The field is then emptied for the next scan.
    const QString zeile = memBarcodereader->toPlainText().section(QLatin1Char('\n'), 0, 0);
    memBarcodereader->clear();
    roehrenDb().tubestockId = TubestockIdAusZeile(zeile);
    m_laeuft = false;
    accept();
}

bool TfrmIDSucheInTubestock::eventFilter(QObject *o, QEvent *e)
{
    if (o == memBarcodereader && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // The text comparison also catches a line feed that arrives under another key code.
        // Returning true consumes the key, so no line break gets into the field.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->text() == QLatin1String("\n")) {
            memBarcodereaderEnter();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
