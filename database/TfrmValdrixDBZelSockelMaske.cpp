/*
 * Builds the form for one socket record and moves its values between the widgets and the shared
 * record referenz().sockel. GlobalNachForm() fills the fields and then loads the pictures;
 * FormNachGlobal() takes the fields back into the same record. The one file name in edtsockelbild
 * leads to all three pictures, and bildZeigen() is the single place that fills or blanks a picture
 * box. The buttons for a new and a duplicate record save first, then prepare the fields and call
 * neuerSatzBeginnen() last.
 */
#include "database/TfrmValdrixDBZelSockelMaske.h"

#include "common/systemhilfen.h"
#include "database/dbzustand.h"
#include "common/dbase.h"
#include "platform/prompt.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmValdrixDBZelSockelMaske::TfrmValdrixDBZelSockelMaske(QWidget *parent) : ReferenzMaske(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBZelSockelMaske"));
    setWindowTitle(QStringLiteral("Valdrix - Datenbank"));
    auto *haupt = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // A laenge of 0 sets no limit here. A positive one cuts text set by code as well as typed
    // text: with 4, "12345" becomes "1234".
    auto neu = [this](const char *name, int laenge) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (laenge > 0)
            e->setMaxLength(laenge);
        return e;
    };
    auto beschriftung = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    edtsockel = neu("edtsockel", 0);
    edtsockelbild = neu("edtsockelbild", 0);
    // Read-only, because a typed name would not reload the pictures; the name changes only through
    // the code below.
    edtsockelbild->setReadOnly(true);
    btnSockelbildWaehlen = new QPushButton(QString::fromUtf8("&Sockelbild wählen"), this);
    btnSockelbildWaehlen->setObjectName(QStringLiteral("btnSockelbildWaehlen"));
    // Push buttons in a dialog are auto-default, so without this Enter in a field could open the
    // file chooser.
    btnSockelbildWaehlen->setAutoDefault(false);
    edtSockel_Bemerkungen = neu("edtSockel_Bemerkungen", 254);
    edtSockelcode = neu("edtSockelcode", 4);
    edtWehrmacht_LGNR = neu("edtWehrmacht_LGNR", 4);
    edtWehrmacht_LGNR->setText(QStringLiteral("0"));
    edtSockel_AnzPins = neu("edtSockel_AnzPins", 2);
    edtSockel_AnzPins->setText(QStringLiteral("0"));
    chkSockel_Selektieren = new QCheckBox(QStringLiteral("selektieren"), this);
    chkSockel_Selektieren->setObjectName(QStringLiteral("chkSockel_Selektieren"));
    chkSockel_BatchAutostart = new QCheckBox(QStringLiteral("Batch Autostart"), this);
    chkSockel_BatchAutostart->setObjectName(QStringLiteral("chkSockel_BatchAutostart"));
    // Shown, but switched only by the tester program's batch settings.
    chkSockel_BatchAutostart->setEnabled(false);
    auto *bildZeile = new QHBoxLayout;
    bildZeile->addWidget(edtsockelbild);
    bildZeile->addWidget(btnSockelbildWaehlen);
    form->addRow(beschriftung("labSockel", QStringLiteral("Sockelbezeichnung:")), edtsockel);
    form->addRow(beschriftung("labSockelbild", QString::fromUtf8("Dateiname Anschlüsse-Bild (bmp):")), bildZeile);
    form->addRow(beschriftung("labBemerkungen", QStringLiteral("Bemerkungen:")), edtSockel_Bemerkungen);
    form->addRow(beschriftung("labSockelcode", QStringLiteral("Sockelcode:")), edtSockelcode);
    form->addRow(beschriftung("labLGNr", QStringLiteral("Wehrmacht LG-Nr:")), edtWehrmacht_LGNR);
    form->addRow(beschriftung("labAnzPins", QStringLiteral("Anzahl Stifte:")), edtSockel_AnzPins);
    form->addRow(chkSockel_Selektieren, chkSockel_BatchAutostart);
    haupt->addLayout(form);

    auto *bilder = new QGridLayout;
    auto bild = [this](const char *name, const QString &hinweis) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        // The fixed size and the scaled contents stretch a picture to the box without keeping its
        // proportions: one of 320 by 160 pixels is squeezed to about half its width.
        l->setFixedSize(160, 160);
        l->setScaledContents(true);
        l->setFrameShape(QFrame::Box);
        l->setToolTip(hinweis);
        return l;
    };
    imgSockelbild = bild("imgSockelbild", QStringLiteral("( ...\\Sockel_PinNr\\Dateiname.bmp)"));
    imgFassungBild = bild("imgFassungBild", QStringLiteral("(...\\Fassung\\Dateiname.jpg)"));
    imgSockelFoto = bild("imgSockelFoto", QStringLiteral("(...\\Sockel\\Dateiname.jpg)"));
    bilder->addWidget(beschriftung("labImgSockelbild", QString::fromUtf8("Sockel Anschlüsse-Bild (Röhre von unten):")), 0, 0);
    bilder->addWidget(beschriftung("labImgFassung", QStringLiteral("Fassung:")), 0, 1);
    bilder->addWidget(beschriftung("labImgSockelFoto", QStringLiteral("Sockelbild:")), 0, 2);
    bilder->addWidget(imgSockelbild, 1, 0);
    bilder->addWidget(imgFassungBild, 1, 1);
    bilder->addWidget(imgSockelFoto, 1, 2);
    haupt->addLayout(bilder);
    labWarnung = beschriftung(
        "labWarnung",
        QString::fromUtf8("Vorsicht: Keine Datensätze löschen oder die Sockelbezeichnung ändern, solange diese "
                          "Sockelbezeichnung in der Röhrendatenbank 'Valdrix.dbf'  verwendet wird (fehlende oder falsche "
                          "Sockelbezeichnungen produzieren Fehlerhinweise im Hauptprogramm Valdrix.exe)"));
    labWarnung->setWordWrap(true);
    labWarnung->setStyleSheet(QStringLiteral("color: red"));
    haupt->addWidget(labWarnung);
    haupt->addWidget(knopfLeiste());
    // The inherited buttons are named and connected only after knopfLeiste() has run; keep that
    // order.
    btnZurueck->setObjectName(QStringLiteral("BitBtn1"));

    connect(btnNeuer, &QPushButton::clicked, this, &TfrmValdrixDBZelSockelMaske::btnNeuerClick);
    connect(btnDublizieren, &QPushButton::clicked, this, &TfrmValdrixDBZelSockelMaske::btnDublizierenClick);
    connect(btnSockelbildWaehlen, &QPushButton::clicked, this, &TfrmValdrixDBZelSockelMaske::btnSockelbildWaehlenClick);
    OnCreateMeldung(QStringLiteral("ValdrixDBZelSockelMaske"));
    DBFensterSkalieren(this);
    // The list shows the editor through the program-wide entry.
    QPointer<TfrmValdrixDBZelSockelMaske> ich(this);
    // The stored function can outlive this window, so it holds a QPointer instead of this. Qt sets
    // the QPointer to null when the window is deleted, and a later call then does nothing.
    // Creating a second window of this class would replace the entry.
    referenz().zelSockelEditor = [ich] {
        if (ich)
            ich->exec();
    };
}

// Takes the fields over as they stand, without checking them. The two numbers go through
// AtolWert(), the texts are copied unchanged.
void TfrmValdrixDBZelSockelMaske::FormNachGlobal()
{
    SockelWerte &s = referenz().sockel;
    s.sockel = edtsockel->text();
    s.bild = edtsockelbild->text();
    s.bemerkung = edtSockel_Bemerkungen->text();
    s.code = edtSockelcode->text();
    s.lgNummer = AtolWert(edtWehrmacht_LGNR->text());
    s.stifte = AtolWert(edtSockel_AnzPins->text());
    s.selektieren = chkSockel_Selektieren->isChecked();
    s.batchAutostart = chkSockel_BatchAutostart->isChecked();
}

void TfrmValdrixDBZelSockelMaske::GlobalNachForm()
{
    const SockelWerte &s = referenz().sockel;
    edtsockel->setText(s.sockel);
    edtsockelbild->setText(s.bild);
    edtSockel_Bemerkungen->setText(s.bemerkung);
    edtSockelcode->setText(s.code);
    edtWehrmacht_LGNR->setText(QString::number(s.lgNummer));
    edtSockel_AnzPins->setText(QString::number(s.stifte));
    chkSockel_Selektieren->setChecked(s.selektieren);
    chkSockel_BatchAutostart->setChecked(s.batchAutostart);
    // Must come after the fields are set: bilderZeigen() takes the file name from edtsockelbild,
    // not from the record, and would otherwise load the previous record's pictures.
    bilderZeigen();
}

// Blanks the box and its file name first and fills both only once the picture has really loaded,
// so a non-empty datei means that this file is on display. An empty path, a missing file, a folder
// or an unreadable picture leaves both empty, and callers pass {} just to blank a box. pfad must
// not refer to the same string as datei, which is cleared before pfad is read.
void TfrmValdrixDBZelSockelMaske::bildZeigen(QLabel *ziel, QString &datei, const QString &pfad)
{
    datei.clear();
    ziel->clear();
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
        return;
    const QPixmap p(pfad);
    if (p.isNull())
        return;
    ziel->setPixmap(p);
    datei = pfad;
}

void TfrmValdrixDBZelSockelMaske::bilderZeigen()
{
    const QString name = edtsockelbild->text();
    const QString programm = AnbindungProgrammordner();
    const RoehrenDbZustand &z = roehrenDb();
    // All three boxes are blanked before the name is tested, so a record without a picture name,
    // or a picture kind whose flag is off, does not keep showing the previous record's picture.
    bildZeigen(imgSockelbild, sockelbildDatei, {});
    bildZeigen(imgFassungBild, fassungsbildDatei, {});
    bildZeigen(imgSockelFoto, sockelfotoDatei, {});
    if (name.isEmpty())
        return;
    bildZeigen(imgSockelbild, sockelbildDatei, PinbildPfad(name));
    if (z.fassungsbilderVorhanden)
        bildZeigen(imgFassungBild, fassungsbildDatei, FassungsbildPfad(programm, name));
    if (z.sockelfotosVorhanden)
        bildZeigen(imgSockelFoto, sockelfotoDatei, SockelfotoPfad(programm, name));
}

// Unlike btnNeuerClick() this does not save first and keeps most of the fields, so a series of
// similar sockets needs less typing.
void TfrmValdrixDBZelSockelMaske::neuBeiAktivierung()
{
    // Remarks, code, stock number, selection, pin count and the photo stay as shown.
    edtsockel->clear();
    edtsockelbild->clear();
    chkSockel_BatchAutostart->setChecked(false);
    bildZeigen(imgSockelbild, sockelbildDatei, {});
    bildZeigen(imgFassungBild, fassungsbildDatei, {});
    neuerSatzBeginnen();
    edtsockel->setFocus();
}

void TfrmValdrixDBZelSockelMaske::btnNeuerClick()
{
    // Saving comes first, while the fields still show the current record; after the clearing below
    // its values would be gone from the form.
    actSpeichern();
    // Reset after the save, so that a value left there by the save does not carry over into the
    // new record.
    dbase().sperreVerweigert = 0;
    for (QLineEdit *e : {edtsockel, edtsockelbild, edtSockel_Bemerkungen, edtSockelcode})
        e->clear();
    edtWehrmacht_LGNR->setText(QStringLiteral("0"));
    edtSockel_AnzPins->setText(QStringLiteral("0"));
    chkSockel_Selektieren->setChecked(false);
    chkSockel_BatchAutostart->setChecked(false);
    bildZeigen(imgSockelbild, sockelbildDatei, {});
    bildZeigen(imgFassungBild, fassungsbildDatei, {});
    neuerSatzBeginnen();
    edtsockel->setFocus();
}

// Only the name and the autostart mark change. The other fields and the pictures stay as shown and
// become the starting values of the copy, which gets its own name from DuplikatName().
void TfrmValdrixDBZelSockelMaske::btnDublizierenClick()
{
    actSpeichern();
    dbase().sperreVerweigert = 0;
    edtsockel->setText(DuplikatName(edtsockel->text()));
    chkSockel_BatchAutostart->setChecked(false);
    neuerSatzBeginnen();
    edtsockel->setFocus();
}

void TfrmValdrixDBZelSockelMaske::btnSockelbildWaehlenClick()
{
    bildZeigen(imgSockelbild, sockelbildDatei, {});
    const QString gewaehlt = Prompt::aktuell().dateiOeffnen(QStringLiteral("Sockelbild"), PinbilderOrdner(),
                                                            QStringLiteral("Sockelbilddateien (bmp) (*.bmp)"));
    if (gewaehlt.isEmpty())
        return;
    // Only the bare file name is kept, and PinbildPfad() builds the path again from it. Choosing
    // "Oktal.bmp" in some other folder therefore stores "Oktal.bmp" and shows the file that
    // PinbildPfad("Oktal.bmp") points to, not the one picked.
    const QString name = NurDateiname(gewaehlt);
    edtsockelbild->setText(name);
    if (name.isEmpty())
        return;
    bildZeigen(imgSockelbild, sockelbildDatei, PinbildPfad(name));
    if (roehrenDb().fassungsbilderVorhanden)
        bildZeigen(imgFassungBild, fassungsbildDatei, FassungsbildPfad(AnbindungProgrammordner(), name));
}
