#include "tester/curves/TfrmAG2Kennl.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmAG2Kennl::TfrmAG2Kennl(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmAG2Kennl::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmAG2Kennl"));
    setWindowTitle(QString());
    setFont(QFont(QStringLiteral("Arial"), 8));
    setProperty("tag", 0);
    auto *l = new QVBoxLayout(this);
    auto *frage = new QLabel(QStringLiteral("Bitte Kennlinienart auswählen:"), this);
    frage->setObjectName(QStringLiteral("Label1"));
    l->addWidget(frage);
    rbnA = new QRadioButton(QStringLiteral("Kennlinie UA/IA"), this);
    rbnA->setObjectName(QStringLiteral("rbnA"));
    rbnA->setChecked(true);
    rbnG2 = new QRadioButton(QStringLiteral("Kennllinie UG2/IA"), this);
    rbnG2->setObjectName(QStringLiteral("rbnG2"));
    // A doubled ampersand shows as one.
    rbnTriodemode = new QRadioButton(QStringLiteral("Triode/Ultralinear Ua && UG2/IA"), this);
    rbnTriodemode->setObjectName(QStringLiteral("rbnTriodemode"));
    for (QRadioButton *r : {rbnA, rbnG2, rbnTriodemode}) {
        l->addWidget(r);
        // Only an operator's click chooses (a disabled button gives none).
        connect(r, &QRadioButton::clicked, this, &TfrmAG2Kennl::rbnAClick);
    }
    memHinweis = new QPlainTextEdit(this);
    memHinweis->setObjectName(QStringLiteral("memHinweis"));
    memHinweis->setReadOnly(true);
    memHinweis->setPlainText(QStringList{
        QStringLiteral("Achtung:  'Kennlinie UA/IA' bei Pentoden: "),
        QStringLiteral("Hier kann es bei niedrigem Ua zu hohem Ig2 und Überlastung der Röhre kommen. Bei sehr hohem Ig2 bricht die "),
        QStringLiteral("Messung ab. Dann bitte bei höherem Ua starten (bitte links unten in den weißen Feldern einstellen)."),
        QString(),
        QStringLiteral("Triodemode: Ua = Ug2 "),
        QStringLiteral("Ultraliniearmode: Ua > Ug2"),
        QStringLiteral("Ua und Ug2 bitte links unten in den weißen Feldern einstellen."),
    }.join(QLatin1Char('\n')));
    l->addWidget(memHinweis, 1);
    resize(568, 237);
    FensterKonvention(this, QStringLiteral("AG2Kennl"), Beschriftung::Unveraendert);
}

void TfrmAG2Kennl::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmAG2Kennl::FormActivate()
{
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    const int tag = property("tag").toInt();
    QRadioButton *gewaehlt = tag == 0 ? rbnA : tag == 1 ? rbnG2 : rbnTriodemode;
    for (QRadioButton *r : {rbnA, rbnG2, rbnTriodemode}) {
        r->setAutoExclusive(false);
        r->setChecked(r == gewaehlt);
        r->setAutoExclusive(true);
    }
}

void TfrmAG2Kennl::rbnAClick()
{
    close();
}

void TfrmAG2Kennl::FormClose()
{
    setProperty("tag", rbnA->isChecked() ? 0 : rbnG2->isChecked() ? 1 : 2);
    m_aktiviert = false;
}

void TfrmAG2Kennl::done(int r)
{
    FormClose();
    QDialog::done(r);
}
