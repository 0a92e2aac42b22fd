// The main window's side of the measurement number and the stock table "tubestock.dbf":
// the number edit, the next ID, the designation of stock record ID beside the number and
// loading the stored measured data of a stock record. Writing the tube into the stock table
// and the default file name are the tests subsystem's (tester/pruefverfahren/bestandsanbindung.h).
#include "tester/main/TfrmHaupt.h"

#include "common/meldungstexte.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/database/listendefinition.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/core/verbindung.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/main/startende.h"
#include "tester/pruefverfahren/TfrmValdrix_AlleTest.h"
#include "tester/pruefverfahren/bestandsanbindung.h"
#include "tester/pruefverfahren/messnummer.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

QLineEdit *nummerFeld(const TfrmHaupt &h)
{
    return h.findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"));
}

// Leaving the number edit: a focus-out, as the operator leaves it.
class VerlassenFilter : public QObject {
public:
    VerlassenFilter(TfrmHaupt *h, QObject *eltern) : QObject(eltern), m_h(h) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut)
            m_h->edtMessungNummerExit();
        return QObject::eventFilter(o, e);
    }

private:
    TfrmHaupt *m_h;
};

} // namespace

void TfrmHaupt::bestandAufbauen()
{
    QLineEdit *nummer = nummerFeld(*this);
    if (nummer) {
        nummer->setMaxLength(7);
        nummer->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), nummer));
        nummer->setText(QStringLiteral("0"));
        connect(nummer, &QLineEdit::textChanged, this, &TfrmHaupt::edtMessungNummerChange);
        nummer->installEventFilter(new VerlassenFilter(this, nummer));
    }
    // The designation of stock record ID and the option's name beside the number.
    labSynchroTubeStockRName = new QLabel(QStringLiteral("-"), nummer ? nummer->parentWidget() : this);
    labSynchroTubeStockRName->setObjectName(QStringLiteral("labSynchroTubeStockRName"));
    labSynchronisierenTubestock = new QLabel(QStringLiteral("ID=synchron mit Bestandsdatenbank"),
                                             nummer ? nummer->parentWidget() : this);
    labSynchronisierenTubestock->setObjectName(QStringLiteral("labSynchronisierenTubestock"));
    if (nummer && nummer->parentWidget())
        for (QLayout *l : nummer->parentWidget()->findChildren<QLayout *>())
            if (auto *box = qobject_cast<QBoxLayout *>(l); box && box->indexOf(chkSynchronisierenTubestock) >= 0) {
                const int i = box->indexOf(chkSynchronisierenTubestock);
                box->insertWidget(i + 1, labSynchronisierenTubestock);
                box->insertWidget(i + 2, labSynchroTubeStockRName);
            }
    connect(chkSynchronisierenTubestock, &QCheckBox::toggled, this, &TfrmHaupt::chkSynchronisierenTubestockClick);

    const std::pair<const char *, void (TfrmHaupt::*)()> tasten[] = {
        {"btnNaechsteID", &TfrmHaupt::btnNaechsteIDClick},
        {"btnMessdatenTubestock", &TfrmHaupt::btnMessdatenTubestockClick},
        {"btnMessdatenTubestockID", &TfrmHaupt::btnMessdatenTubestockIDClick},
        {"btnBestandsdatenbank", &TfrmHaupt::btnBestandsdatenbankClick},
        {"btnAll", &TfrmHaupt::btnAllClick},
    };
    for (const auto &[name, handler] : tasten)
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, handler);
    if (auto *b = findChild<QPushButton *>(QStringLiteral("btnBestandsdatenbank")))
        b->setEnabled(false);

    // The protocol import on the hidden test panel.
    if (QWidget *test = findChild<QWidget *>(QStringLiteral("panTestHaupt"))) {
        auto *import = new QPushButton(QStringLiteral("btnImportierenMessprotokolle"), test);
        import->setObjectName(QStringLiteral("btnImportierenMessprotokolle"));
        edtImportBisID = new QLineEdit(QStringLiteral("0"), test);
        edtImportBisID->setObjectName(QStringLiteral("edtImportBisID"));
        edtImportBisID->setMaximumWidth(60);
        labN = new QLabel(test);
        labN->setObjectName(QStringLiteral("labN"));
        if (test->layout()) {
            test->layout()->addWidget(import);
            test->layout()->addWidget(edtImportBisID);
            test->layout()->addWidget(labN);
        }
        connect(import, &QPushButton::clicked, this, &TfrmHaupt::btnImportierenMessprotokolleClick);
    }
}

void TfrmHaupt::edtMessungNummerChange()
{
    const QLineEdit *nummer = nummerFeld(*this);
    const QString text = nummer ? nummer->text() : QString();
    haupt().messungId = FuehrendeGanzzahl(text);
    SynchroExecute();
    if (TfrmKennlinienAuswerten *a = AuswertefensterObjekt())
        a->messungNummerUebernehmen(text);
}

void TfrmHaupt::edtMessungNummerExit()
{
    BestandNummerBegrenzen(pruefUmgebung());
}

void TfrmHaupt::btnNaechsteIDClick()
{
    naechsteMessungsnummer();
}

void TfrmHaupt::naechsteMessungsnummer()
{
    QLineEdit *nummer = nummerFeld(*this);
    if (BestandSynchron()) {
        const qint64 n = BestandAnzahl();
        if (n >= 0) {
            haupt().messungId = static_cast<qint32>(n);
            if (nummer)
                nummer->setText(QString::number(n));
            Meldung(QString::number(n) + Meldungstext(666));
        }
    } else {
        const qint32 id = haupt().messungId + 1;
        haupt().messungId = id;
        if (nummer)
            nummer->setText(QString::number(id));
        Meldung(Meldungstext(667));
        // The number counts as handed out from now on: kept at once, so a program that
        // ends without its shut-down (a crash, a power cut) never hands it out again.
        if (!messungIdSichern())
            Meldung(SpeicherFehlerText(QStringLiteral("ID.dat")));
    }
    labSynchroTubeStockRName->setText(QString());
}

void TfrmHaupt::SynchroExecute()
{
    if (haupt().startLaeuft || ProgrammEndet())
        return;
    TfrmKennlinienAuswerten *a = AuswertefensterObjekt();
    if (!BestandSynchron()) {
        labSynchroTubeStockRName->setText(QString());
        if (a)
            a->bestandNameZeigen(QString());
        return;
    }
    const QString bezeichnung = BestandBezeichnung(haupt().messungId);
    if (chkSynchronisierenTubestock->isChecked())
        labSynchroTubeStockRName->setText(bezeichnung);
    if (a)
        a->bestandNameZeigen(bezeichnung);
}

void TfrmHaupt::messungAusAuswertung(const QString &text)
{
    unsigned char &option = pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen;
    const unsigned char vorher = option;
    // Without the option and without a stock table there is nothing to look up: no error
    // box of the engine at every change of the number.
    option = vorher || QFileInfo::exists(Pfade::finden(BestandTabelle())) ? 1 : 0;
    if (QLineEdit *nummer = nummerFeld(*this); nummer && nummer->text() != text)
        nummer->setText(text);
    SynchroExecute();
    option = vorher;
}

void TfrmHaupt::chkSynchronisierenTubestockClick()
{
    const bool an = chkSynchronisierenTubestock->isChecked();
    pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen = an ? 1 : 0;
    if (auto *b = findChild<QPushButton *>(QStringLiteral("btnBestandsdatenbank")))
        b->setEnabled(an);
    if (auto *f = qobject_cast<TfrmValdrix_AlleTest *>(FensterVon(QStringLiteral("TfrmValdrix_AlleTest"))))
        if (QCheckBox *c = f->box("chkStapelBestandsdatenbankHinzufuegen"))
            c->setChecked(an);
    edtMessungNummerChange();
}

void TfrmHaupt::messungIdStart()
{
    const bool an = BestandSynchron();
    if (auto *b = findChild<QPushButton *>(QStringLiteral("btnNaechsteID")))
        b->setText(an ? QStringLiteral("+(s)") : QStringLiteral("+"));
    {
        const QSignalBlocker still(chkSynchronisierenTubestock);
        chkSynchronisierenTubestock->setChecked(an);
    }
    if (auto *b = findChild<QPushButton *>(QStringLiteral("btnBestandsdatenbank")))
        b->setEnabled(an);
    if (TfrmKennlinienAuswerten *a = AuswertefensterObjekt())
        a->messungNummerFreigeben(an);
    // With the option the number is the next free stock record; without it the number
    // kept in "ID.dat" at the last end.
    if (an) {
        btnNaechsteIDClick();
        return;
    }
    MessungIdLesen(Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("ID.dat")), haupt().messungId);
    // A damaged or lost "ID.dat" must not hand out again the numbers stored measurements
    // carry: the number never goes below the highest one in the measured-data folder.
    haupt().messungId = std::max(haupt().messungId, HoechsteMessnummer(bibliothek().messdatenOrdner));
    if (QLineEdit *nummer = nummerFeld(*this))
        nummer->setText(QString::number(haupt().messungId));
}

// ---- Loading stored measured data of a stock record ----

namespace {

// Steps of both loaders for a stock record: the tube named in field 1 loaded, the number
// taken over and the stored percentages into row 4 of the result grid; or the line that
// the record does not exist.
void bestandsRoehreLaden(TfrmHaupt &h, qint64 id)
{
    const std::optional<BestandsSatzKopf> satz = BestandsSatzLesen(id);
    if (!satz) {
        h.Meldung(Meldungstext(687) + QStringLiteral(" (#") + QString::number(id) + QLatin1Char(')'));
        return;
    }
    roehre().nameZuLaden = satz->bezeichnung;
    h.RoehrendatenLadenExecute();
    if (QLineEdit *nummer = nummerFeld(h))
        nummer->setText(QString::number(id));
    for (int s = 0; s < 3; ++s)
        h.grdEmission->setCell(s + 1, 4, satz->system[s]);
}

} // namespace

void TfrmHaupt::btnMessdatenTubestockClick()
{
    RoehrenDbZustand &z = roehrenDb();
    HauptZustand &hz = haupt();
    hz.ladeModus = 3;
    ProgrammordnerSetzen();
    DatenbankDbmLaden(kTubestockDbm);
    // The list only chooses a record; closed without a choice it leaves none.
    const int modus = z.tubestock.bestandsmodus;
    z.tubestock.bestandsmodus = 3;
    z.aktuellerDatensatz = -1;
    modalZeigen(QStringLiteral("TfrmTubestock_Liste"));
    z.tubestock.bestandsmodus = modus;
    const qint64 id = z.aktuellerDatensatz;
    NeuLoeschenExecute();
    bestandsRoehreLaden(*this, id);
    const QString ordnerName = MessnummerOrdnerName(QString::number(id));
    if (!ordnerName.isEmpty() && QFileInfo(TubestockAnlagenpfad(id)).isDir()) {
        pruefung().messdaten.bestandsId = ordnerName;
        hz.ladeModus = 3;
        btnMessdatenLadenClick();
    } else {
        Prompt::zeigen(Meldungstext(674));
    }
    hz.ladeModus = 0;
    ProgrammordnerSetzen();
}

void TfrmHaupt::btnMessdatenTubestockIDClick()
{
    F2TasteExecute();
}

void TfrmHaupt::F2TasteExecute()
{
    RoehrenDbZustand &z = roehrenDb();
    z.tubestockId = -1;
    if (auto *d = qobject_cast<QDialog *>(FensterVon(QStringLiteral("TfrmIDSucheInTubestock"))))
        d->exec();
    const qint64 id = z.tubestockId;
    if (id < 0)
        return;
    HauptZustand &hz = haupt();
    hz.ladeModus = 4;
    const QString ordner = TubestockAnlagenpfad(id);
    const QString datei = ErsteMessdatei(ordner);
    if (!datei.isEmpty()) {
        pruefung().messdaten.dialogDatei = QDir(ordner).filePath(datei);
        btnMessdatenLadenClick();
        Meldung(Meldungstext(686));
        if (QLineEdit *nummer = nummerFeld(*this))
            nummer->setText(QString::number(id));
    } else {
        NeuLoeschenExecute();
        bestandsRoehreLaden(*this, id);
    }
    hz.ladeModus = 0;
    ProgrammordnerSetzen();
}

// ---- Writing the tube into the stock table ----

void TfrmHaupt::btnBestandsdatenbankClick()
{
    BestandsdatenbankSchreiben(pruefUmgebung());
}

// ---- Default name of a measured-data file ----

void TfrmHaupt::MessdatenDateinameBilden()
{
    DateinameDerMessungBilden(pruefUmgebung());
}
