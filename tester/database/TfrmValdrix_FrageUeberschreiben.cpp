/*
 * Asks a four-way question and returns the choice through the shared roehrenDb() state instead of
 * the dialog result. Each show presets the answer that stores nothing, a button replaces it and
 * accepts the dialog. The caller therefore reads ueberschreibenAntwort once the window has closed,
 * however it was closed.
 */
#include "tester/database/TfrmValdrix_FrageUeberschreiben.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "tester/database/roehrendbzustand.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// The answer of a close without a button: the safe one.
constexpr int kNichtSpeichern = 2;
} // namespace

TfrmValdrix_FrageUeberschreiben::TfrmValdrix_FrageUeberschreiben(QWidget *parent) : QDialog(parent)
{
    // The label and button pointers are set in fensterBauen(), so they may be used only after it
    // has run.
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrix_FrageUeberschreiben::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrix_FrageUeberschreiben"));
    setWindowTitle(QString::fromUtf8("Datensatz existiert bereits - Überschreiben?"));
    auto *raster = new QGridLayout(this);
    auto *zeile = new QHBoxLayout;
    auto *labText = new QLabel(QStringLiteral("Datensatz existiert bereits, #ID : "), this);
    labText->setObjectName(QStringLiteral("labText"));
    labID = new QLabel(this);
    labID->setObjectName(QStringLiteral("labID"));
    labDesignation = new QLabel(this);
    labDesignation->setObjectName(QStringLiteral("labDesignation"));
    zeile->addWidget(labText);
    zeile->addWidget(labID);
    zeile->addWidget(labDesignation, 1);
    raster->addLayout(zeile, 0, 0, 1, 4);
    // The number antwort is both the stored answer and the grid column: 0 puts a button leftmost,
    // 3 rightmost. Moving a button by changing its number changes its meaning for the caller.
    auto knopf = [this, raster](const char *name, const char *text, int antwort) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        raster->addWidget(b, 1, antwort);
        connect(b, &QPushButton::clicked, this, [this, antwort] { antworten(antwort); });
        return b;
    };
    btnUeberschreiben = knopf("btnUeberschreiben", "überschreiben", 0);
    btnNaechsteFreieID = knopf("btnNaechsteFreieID", "nächste freie ID", 1);
    btnNichtSpeichern = knopf("btnNichtSpeichern", "nicht speichern", 2);
    btnStapelverarbeitungAbbrechen = knopf("btnStapelverarbeitungAbbrechen", "Stapelverarbeitung abbrechen", 3);
    FensterKonvention(this, QStringLiteral("Valdrix_FrageUeberschreiben"), Beschriftung::Unveraendert);
}

void TfrmValdrix_FrageUeberschreiben::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmValdrix_FrageUeberschreiben::FormActivate()
{
    // Without this preset, the answer to an earlier question would survive a close by Escape.
    roehrenDb().ueberschreibenAntwort = kNichtSpeichern;
    emit aktiviert();
}

void TfrmValdrix_FrageUeberschreiben::antworten(int antwort)
{
    roehrenDb().ueberschreibenAntwort = antwort;
    accept();
}
