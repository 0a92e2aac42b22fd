/*
 * Runs a settings dialog from a list of fields, each tying an edit, found by its object name, to a
 * member of geraet(). Values go into the edits when the dialog is activated, and back only through
 * WerteUebernehmen, which OK calls before it writes the file and closes. The derived dialog builds
 * its edits with feldEdit, and they must exist below the dialog before the first filling. A few
 * flags tell a real activation from the return of the dialog's own message box, so that typed text
 * is not overwritten.
 */
#include "tester/device/einstellungsdialog.h"

#include "common/texthilfen.h"
#include "common/zahleingabe.h"
#include "platform/prompt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

// The kind is tested first, because a tenths field is an integer too and would otherwise appear
// ten times too large. 15 tenths become (15 + 0.01) * 0.1 = 1.501 and are shown with one decimal
// as 1.5.
QString wertText(const EinstellungsDialog::Feld &f)
{
    const GeraeteEinstellungen &g = geraet();
    if (f.art == EinstellungsDialog::Art::Zehntel)
        return DoubleNachText((g.*f.wert.i + 0.01) * 0.1, 1);
    if (f.wert.i)
        return QString::number(g.*f.wert.i);
    return ZahlAllgemein(g.*f.wert.d);
}

// A settle time in seconds as whole tenths, within the range of the field.
int zehntel(double sekunden)
{
    // The reverse of the tenths case in wertText: 2.5 s gives 25.01 and so 25. The small addition
    // keeps a product that falls just under a whole number from losing a tenth.
    return GanzzahlBegrenzt(sekunden * 10.0 + 0.01);
}

} // namespace

EinstellungsDialog::EinstellungsDialog(Schutzdatei datei, Fuellen fuellen, QList<Feld> felder, QWidget *parent)
    : QDialog(parent), m_datei(datei), m_fuellen(fuellen), m_felder(std::move(felder))
{
}

// The name must be that of an entry in the field list, since the kind and the decimals are taken
// from there. It also becomes the object name by which edit() finds the control later.
QLineEdit *EinstellungsDialog::feldEdit(const char *name, QWidget *eltern)
{
    auto *e = new QLineEdit(eltern);
    e->setObjectName(QString::fromLatin1(name));
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(90);
    const auto f = std::find_if(m_felder.cbegin(), m_felder.cend(), [name](const Feld &x) { return qstrcmp(x.edit, name) == 0; });
    Q_ASSERT(f != m_felder.cend());
    // The patterns only limit what can be typed. A minus sign is possible for Zahl alone, and an
    // empty edit matches all three, so WerteUebernehmen still has to convert and check the text.
    QString muster = QStringLiteral("-?[0-9]*[.,]?[0-9]*");
    if (f->art == Art::Ganzzahl)
        muster = QStringLiteral("[0-9]*");
    else if (f->art == Art::Zehntel)
        muster = QStringLiteral("[0-9]*[.,]?[0-9]*");
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(muster), e));
    e->setText(f->art == Art::Ganzzahl ? QStringLiteral("0") : DoubleNachText(0.0, f->art == Art::Zehntel ? 1 : f->stellen));
    return e;
}

QHBoxLayout *EinstellungsDialog::knopfzeile()
{
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(knopf("btnStandardwerte", "&Standardwerte"));
    zeile->addStretch();
    zeile->addWidget(knopf("btnAbbrechen", "&abbrechen"));
    zeile->addWidget(knopf("btnOK", "&OK"));
    return zeile;
}

QPushButton *EinstellungsDialog::knopf(const char *name, const char *text)
{
    auto *b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromLatin1(name));
    // Inside a QDialog a push button is an auto-default button, and Enter in an edit could then
    // press one of them.
    b->setAutoDefault(false);
    if (qstrcmp(name, "btnStandardwerte") == 0) {
        btnStandardwerte = b;
        connect(b, &QPushButton::clicked, this, &EinstellungsDialog::btnStandardwerteClick);
    } else if (qstrcmp(name, "btnAbbrechen") == 0) {
        btnAbbrechen = b;
        connect(b, &QPushButton::clicked, this, &EinstellungsDialog::btnAbbrechenClick);
    } else {
        btnOK = b;
        connect(b, &QPushButton::clicked, this, &EinstellungsDialog::btnOKClick);
    }
    return b;
}

// The search covers children at any depth, so edits may sit in group boxes. An unknown name gives
// nullptr.
QLineEdit *EinstellungsDialog::edit(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

void EinstellungsDialog::WerteZeigen()
{
    for (const Feld &f : m_felder)
        edit(QString::fromLatin1(f.edit))->setText(wertText(f));
}

bool EinstellungsDialog::WerteUebernehmen()
{
    // Every edit is checked before any value is applied.
    QList<double> zahlen;
    QList<qint32> ganze;
    for (const Feld &f : m_felder) {
        QLineEdit *e = edit(QString::fromLatin1(f.edit));
        const bool ganzzahl = f.art == Art::Ganzzahl && f.wert.i;
        double d = 0.0;
        qint32 n = 0;
        const bool ok = ganzzahl ? EingabeNachInt(e->text(), n) : EingabeNachDouble(e->text(), d);
        // Asked anew at each take-over, because a derived dialog may make the range depend on
        // other settings.
        const Grenzen g = grenzen(f);
        const double zahl = ganzzahl ? n : d;
        if (!ok || zahl < g.minimum || zahl > g.maximum) {
            // The name may be a label text: "Imax : " is trimmed, loses its colon and is trimmed
            // again to "Imax".
            QString feld = QString::fromUtf8(f.name).trimmed();
            if (feld.endsWith(QLatin1Char(':')))
                feld.chop(1);
            feld = feld.trimmed();
            meldung(ok ? BereichsFehlerMeldung(feld, e->text(), g.minimum, g.maximum)
                       : EingabeFehlerMeldung(feld, e->text(), ganzzahl));
            // The focus is set after the message box has closed, so that the operator lands in the
            // refused edit.
            e->setFocus();
            return false;
        }
        zahlen.append(d);
        ganze.append(n);
    }
    GeraeteEinstellungen &g = geraet();
    for (int k = 0; k < m_felder.size(); ++k) {
        const Feld &f = m_felder[k];
        // Tenths are typed as a decimal number, so they come from zahlen although the field is an
        // integer. This test must stay ahead of the one for integer fields.
        if (f.art == Art::Zehntel)
            g.*f.wert.i = zehntel(zahlen[k]);
        else if (f.wert.i)
            g.*f.wert.i = ganze[k];
        else
            g.*f.wert.d = zahlen[k];
    }
    return true;
}

void EinstellungsDialog::btnStandardwerteClick()
{
    // setText is not held to the validator, so standard and stellen have to suit the kind of the
    // field.
    for (const Feld &f : m_felder)
        edit(QString::fromLatin1(f.edit))->setText(DoubleNachText(f.standard, f.stellen));
}

// Gespeichert() runs only after a successful write, while the dialog closes in both cases.
void EinstellungsDialog::btnOKClick()
{
    if (!Uebernehmen())
        return;
    if (Speichern())
        Gespeichert();
    accept();
}

void EinstellungsDialog::btnAbbrechenClick()
{
    reject();
}

bool EinstellungsDialog::Uebernehmen()
{
    return WerteUebernehmen();
}

void EinstellungsDialog::FormActivate()
{
    WerteZeigen();
}

bool EinstellungsDialog::Speichern()
{
    if (SchutzdateiSpeichern(m_datei, SchutzdateiPfad(m_datei)))
        return true;
    meldung(SpeicherFehlerText(SchutzdateiName(m_datei)));
    return false;
}

void EinstellungsDialog::meldung(const QString &text)
{
    // A counter instead of a flag, so that one box opened during another does not end the marking
    // early.
    ++m_eigeneMeldung;
    Prompt::zeigen(text);
    --m_eigeneMeldung;
}

void EinstellungsDialog::aktivieren()
{
    if (m_fuellen == Fuellen::ErsteAktivierung && m_gefuellt)
        return;
    // Set before FormActivate(), so that an activation arriving while it runs does not fill a
    // first-activation dialog a second time.
    m_gefuellt = true;
    FormActivate();
}

void EinstellungsDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example after minimising, and is no new
    // opening.
    if (e->spontaneous())
        return;
    if (!m_offen) {
        m_offen = true;
        Geoeffnet();
    }
    aktivieren();
}

void EinstellungsDialog::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !m_offen)
        return;
    if (!isActiveWindow()) {
        // Losing the activation to the dialog's own box is noted here, and the next activation
        // uses the note up without filling. If another window took the activation, no note is made
        // and coming back counts as an activation.
        if (m_eigeneMeldung > 0)
            m_meldungZurueck = true;
        return;
    }
    if (m_meldungZurueck) {
        m_meldungZurueck = false;
        return;
    }
    aktivieren();
}

// OK, cancel and Escape all end here, so the state is reset in one place. m_offen is cleared
// first: activation changes caused by hiding are then ignored, and a repeated call does not run
// Geschlossen() again.
void EinstellungsDialog::done(int r)
{
    if (m_offen) {
        m_offen = false;
        m_gefuellt = false;
        m_meldungZurueck = false;
        Geschlossen();
    }
    QDialog::done(r);
}
