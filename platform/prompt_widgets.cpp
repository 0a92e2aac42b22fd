// The widget implementation of the prompt interface: Qt's standard dialogs.
#include "platform/prompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace Prompt {
namespace {

// A progress box without an end (a moving bar) and Qt's cancel button; modal to the
// program, so nothing else is started while it waits.
class Fortschrittswarten : public Warteanzeige {
public:
    // Minimum and maximum both 0 make Qt show a busy bar instead of a percentage.
    Fortschrittswarten(const QString &titel, const QString &text)
        : m_box(text, QProgressDialog::tr("Cancel"), 0, 0, QApplication::activeWindow())
    {
        // A long path breaks into lines rather than widening the box past the screen.
        auto *beschriftung = new QLabel(&m_box);
        beschriftung->setWordWrap(true);
        beschriftung->setMinimumWidth(420);
        // The box takes ownership of the label. It replaces the one the constructor made, so the
        // text has to be set again afterwards.
        m_box.setLabel(beschriftung);
        m_box.setLabelText(text);
        m_box.setWindowTitle(titel.isEmpty() ? QApplication::applicationName() : titel);
        m_box.setWindowModality(Qt::ApplicationModal);
        // Qt otherwise holds a progress box back for a few seconds, in case the work ends sooner.
        m_box.setMinimumDuration(0);
        // In the range 0 to 0 the value 0 is also the maximum, which Qt takes as finished. Without
        // automatic reset and close, that cannot end the display while the wait goes on.
        m_box.setAutoClose(false);
        m_box.setAutoReset(false);
        m_box.show();
    }
    bool weiter(const QString &text) override
    {
        // The label is touched only when the text changed, so frequent calls with the same text
        // cause no new layout.
        if (m_box.labelText() != text)
            m_box.setLabelText(text);
        m_box.setValue(0);
        return !m_box.wasCanceled();
    }

private:
    QProgressDialog m_box;
};

// Each method opens a modal Qt dialog over the active window and returns once it is closed;
// warten() is the exception and returns at once with its box showing. The class has no data of its
// own, so one shared instance serves all callers.
class WidgetPrompter : public Prompter {
public:
    Antwort meldung(const QString &text, const QString &titel, Knoepfe knoepfe, Symbol symbol) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setText(text);
        box.setWindowTitle(titel.isEmpty() ? QApplication::applicationName() : titel);
        switch (symbol) {
        case Symbol::Information: box.setIcon(QMessageBox::Information); break;
        case Symbol::Warnung: box.setIcon(QMessageBox::Warning); break;
        case Symbol::Fehler: box.setIcon(QMessageBox::Critical); break;
        case Symbol::Frage: box.setIcon(QMessageBox::Question); break;
        case Symbol::Keins: break;
        }
        QMessageBox::StandardButtons b;
        // Each set of buttons needs its own case here: without one, b stays empty. A new value of
        // Knoepfe also needs a look at the defaults in SkriptPrompter::meldung().
        switch (knoepfe) {
        case Knoepfe::Ok: b = QMessageBox::Ok; break;
        case Knoepfe::OkAbbrechen: b = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Knoepfe::JaNein: b = QMessageBox::Yes | QMessageBox::No; break;
        case Knoepfe::JaNeinAbbrechen: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case Knoepfe::WiederholenAbbrechen: b = QMessageBox::Retry | QMessageBox::Cancel; break;
        case Knoepfe::AbbruchWiederholenIgnorieren: b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
        case Knoepfe::JaAbbrechen: b = QMessageBox::Yes | QMessageBox::Cancel; break;
        case Knoepfe::Abbrechen: b = QMessageBox::Cancel; break;
        }
        box.setStandardButtons(b);
        switch (box.exec()) {
        case QMessageBox::Ok: return Antwort::Ok;
        case QMessageBox::Yes: return Antwort::Ja;
        case QMessageBox::No: return Antwort::Nein;
        case QMessageBox::Retry: return Antwort::Wiederholen;
        case QMessageBox::Ignore: return Antwort::Ignorieren;
        case QMessageBox::Abort: return Antwort::Abbruch;
        // Cancel arrives here together with any result not named above. A box whose only button is
        // OK has nothing to cancel, so it reports Ok.
        default: return knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
        }
    }

    bool eingabe(const QString &titel, const QString &frage, QString &wert) override
    {
        bool ok = false;
        const QString t = QInputDialog::getText(QApplication::activeWindow(), titel, frage, QLineEdit::Normal, wert, &ok);
        // The returned text is empty both after a cancel and after an accepted empty input; only
        // ok tells them apart.
        if (ok)
            wert = t;
        return ok;
    }

    QString dateiOeffnen(const QString &titel, const QString &ordner, const QString &filter) override
    {
        // Qt returns a null string on cancel, which meets the interface's rule that an empty
        // result means cancelled. The save and folder dialogs below work the same way.
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), titel, ordner, filter);
    }

    QString dateiSpeichern(const QString &titel, const QString &vorschlag, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), titel, vorschlag, filter);
    }

    QString ordnerWaehlen(const QString &titel, const QString &ordner) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titel, ordner);
    }

    bool farbe(QColor &f) override
    {
        const QColor c = QColorDialog::getColor(f, QApplication::activeWindow());
        // Qt reports a cancelled colour dialog as an invalid colour, so f is overwritten only by a
        // real choice.
        if (!c.isValid())
            return false;
        f = c;
        return true;
    }

    bool schrift(QFont &s) override
    {
        bool ok = false;
        // On cancel Qt hands back the starting font, so the flag decides, not the font.
        const QFont neu = QFontDialog::getFont(&ok, s, QApplication::activeWindow());
        if (ok)
            s = neu;
        return ok;
    }

    // Qt's font dialog has no colour: the colour dialog follows it.
    bool schriftMitFarbe(QFont &s, QColor &f) override
    {
        if (!schrift(s))
            return false;
        // The result is ignored on purpose of the contract: s already holds the new font, so
        // cancelling the colour keeps f as it was and the call still succeeds.
        farbe(f);
        return true;
    }

    bool drucker(QPrinter &d) override
    {
        // The dialog works directly on the caller's printer, so accepted settings are found in d
        // afterwards.
        QPrintDialog dlg(&d, QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted;
    }

    std::unique_ptr<Warteanzeige> warten(const QString &titel, const QString &text) override
    {
        return std::make_unique<Fortschrittswarten>(titel, text);
    }
};

} // namespace

Prompter *widgetPrompter()
{
    // Created at the first call and kept until the program ends, so the reference from aktuell()
    // stays valid and callers must not delete the pointer.
    static WidgetPrompter p;
    return &p;
}

} // namespace Prompt
