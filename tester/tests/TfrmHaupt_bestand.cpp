// The measurement number and the link to the stock table "tubestock.dbf": the number edit,
// the next ID, the designation of stock record ID beside the number, loading the stored
// measured data of a stock record, writing the measured tube into the stock table with its
// attachments, and the default name of a measured-data file.
#include "tester/main/TfrmHaupt.h"

#include "common/dbase.h"
#include "common/dbase_sperre.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/verzeichnisse.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/uhr.h"
#include "tester/curves/TfrmKennlinienAuswerten.h"
#include "tester/database/TfrmValdrix_FrageUeberschreiben.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/listendefinition.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/device/schutzeinstellungen.h"
#include "common/fensterregister.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/roehrendaten.h"
#include "tester/main/startende.h"
#include "tester/core/verbindung.h"
#include "tester/tests/TfrmValdrix_AlleTest.h"
#include "tester/tests/messnummer.h"
#include "tester/tests/pruefzustand.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace {

QLineEdit *nummerFeld(const TfrmHaupt &h)
{
    return h.findChild<QLineEdit *>(QStringLiteral("edtMessungNummer"));
}

// The stock-synchronisation option: the batch setting "zur Bestandsdatenbank hinzufügen".
bool synchron()
{
    return pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen != 0;
}

QString bestandTabelle()
{
    return Pfade::inOrdner(bibliothek().programmordner, kTubestockTabelle);
}

// The record count of the stock table through the engine's second instance; -1 when the
// table does not open (the engine has said why).
qint64 bestandAnzahl()
{
    if (dbase2_open(bestandTabelle()) != 1)
        return -1;
    const qint64 n = dbase().inst2.anzahl;
    dbase2_close();
    return n;
}

void programmordnerSetzen()
{
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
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
    if (TfrmKennlinienAuswerten *a = Auswertefenster())
        a->edtMessungNummer->setText(text);
}

void TfrmHaupt::edtMessungNummerExit()
{
    if (!synchron())
        return;
    const qint64 n = bestandAnzahl();
    if (n < 0 || haupt().messungId <= n)
        return;
    if (QLineEdit *nummer = nummerFeld(*this))
        nummer->setText(QString::number(n));
    haupt().messungId = static_cast<qint32>(n);
    Meldung(Meldungstext(670) + QString::number(n) + QLatin1Char(')'));
}

void TfrmHaupt::btnNaechsteIDClick()
{
    QLineEdit *nummer = nummerFeld(*this);
    if (synchron()) {
        const qint64 n = bestandAnzahl();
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
    TfrmKennlinienAuswerten *a = Auswertefenster();
    if (!synchron()) {
        labSynchroTubeStockRName->setText(QString());
        if (a)
            a->labSynchroTubeStockRName->setText(QString());
        return;
    }
    // A table that does not open reads as an empty one.
    QString bezeichnung;
    if (dbase2_open(bestandTabelle()) == 1) {
        const qint32 id = haupt().messungId;
        if (id >= 0 && dbase2_read(static_cast<quint32>(id)) == 1)
            bezeichnung = dbase2_feldtext(TubestockFeld::Bezeichnung).trimmed();
        dbase2_close();
    }
    if (chkSynchronisierenTubestock->isChecked())
        labSynchroTubeStockRName->setText(bezeichnung);
    if (a)
        a->labSynchroTubeStockRName->setText(bezeichnung);
}

void TfrmHaupt::messungAusAuswertung(const QString &text)
{
    unsigned char &option = pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen;
    const unsigned char vorher = option;
    // Without the option and without a stock table there is nothing to look up: no error
    // box of the engine at every change of the number.
    option = vorher || QFileInfo::exists(Pfade::finden(bestandTabelle())) ? 1 : 0;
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
    const bool an = synchron();
    if (auto *b = findChild<QPushButton *>(QStringLiteral("btnNaechsteID")))
        b->setText(an ? QStringLiteral("+(s)") : QStringLiteral("+"));
    {
        const QSignalBlocker still(chkSynchronisierenTubestock);
        chkSynchronisierenTubestock->setChecked(an);
    }
    if (auto *b = findChild<QPushButton *>(QStringLiteral("btnBestandsdatenbank")))
        b->setEnabled(an);
    if (TfrmKennlinienAuswerten *a = Auswertefenster())
        a->edtMessungNummer->setEnabled(an);
    // With the option the number is the next free stock record; without it the number
    // kept in "ID.dat" at the last end.
    if (an) {
        btnNaechsteIDClick();
        return;
    }
    MessungIdLesen(Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("ID.dat")), haupt().messungId);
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
    const QString tabelle = bestandTabelle();
    const bool offen = dbase2_open(tabelle) == 1;
    if (offen && id >= 0 && id < qint64(dbase().inst2.anzahl)) {
        dbase2_read(static_cast<quint32>(id));
        roehre().nameZuLaden = dbase2_feldtext(TubestockFeld::Bezeichnung).trimmed();
        dbase2_close();
        h.RoehrendatenLadenExecute();
        if (QLineEdit *nummer = nummerFeld(h))
            nummer->setText(QString::number(id));
        if (dbase2_open(tabelle) == 1) {
            dbase2_read(static_cast<quint32>(id));
            for (int s = 0; s < 3; ++s)
                h.grdEmission->setCell(s + 1, 4, dbase2_feldtext(TubestockFeld::System1 + s).trimmed());
        }
    } else {
        h.Meldung(Meldungstext(687) + QStringLiteral(" (#") + QString::number(id) + QLatin1Char(')'));
    }
    dbase2_close();
}

} // namespace

void TfrmHaupt::btnMessdatenTubestockClick()
{
    RoehrenDbZustand &z = roehrenDb();
    HauptZustand &hz = haupt();
    hz.ladeModus = 3;
    programmordnerSetzen();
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
    programmordnerSetzen();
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
    programmordnerSetzen();
}

// ---- Writing the tube into the stock table ----

void TfrmHaupt::btnBestandsdatenbankClick()
{
    PruefZustand &p = pruefung();
    const StapelEinstellungen &st = p.stapel;
    MessdatenZustand &md = p.messdaten;
    RoehrenDbZustand &z = roehrenDb();
    TubestockSatz &satz = z.tubestock.satz;
    auto *maske = qobject_cast<Tfrmtubestock_Maske *>(FensterVon(QStringLiteral("Tfrmtubestock_Maske")));
    QLineEdit *nummer = nummerFeld(*this);
    auto idZeigen = [&](qint64 id) {
        haupt().messungId = static_cast<qint32>(id);
        if (nummer)
            nummer->setText(QString::number(id));
        edtID->setText(QString::number(id));
    };
    // The end of every path: the editor's mark cleared, the table closed, the record locks
    // off, the designation shown again.
    auto ende = [&] {
        if (maske)
            maske->setProperty("tag", 0);
        dbase_close();
        dbase().multiUser = false;
        SynchroExecute();
    };

    p.bestandAbbruch = 0;
    const QString tabelle = bestandTabelle();
    // A table that does not open ends the write (the engine has said why).
    if (dbase_open(tabelle) != 1) {
        p.bestandAbbruch = 1;
        ende();
        return;
    }
    const qint64 anzahl = dbase().inst1.anzahl;
    qint64 id = haupt().messungId;
    // An ID past the next free record goes to the next free record, as leaving the number
    // edit does, so field 0, the edits and the editor name the same record.
    if (id > anzahl) {
        id = anzahl;
        idZeigen(id);
        Meldung(Meldungstext(670) + QString::number(anzahl) + QLatin1Char(')'));
    }

    if (id < anzahl && dbase_read(static_cast<quint32>(id)) != -3) {
        auto *frage = qobject_cast<TfrmValdrix_FrageUeberschreiben *>(FensterVon(QStringLiteral("TfrmValdrix_FrageUeberschreiben")));
        int antwort = 2;
        if (frage) {
            frage->labID->setText(QString::number(id));
            frage->labDesignation->setText(dbase_feldtext(TubestockFeld::Bezeichnung).trimmed());
            frage->exec();
            antwort = z.ueberschreibenAntwort;
        }
        if (antwort == 1) {
            id = anzahl;
            idZeigen(id);
        } else if (antwort == 3) {
            dbase_close();
            p.bestandAbbruch = 1;
            ende();
            return;
        } else if (antwort != 0) {
            // "nicht speichern", and also a window closed without a button.
            ende();
            return;
        }
    }

    if (maske)
        for (int h : {kHaltRoehrenname, kHaltSystem}) {
            maske->chkHold[h]->setChecked(false);
            maske->chkHold[h]->setEnabled(false);
        }
    z.tubestock.halten[kHaltRoehrenname] = false;
    z.tubestock.halten[kHaltSystem] = false;
    TubestockDatensatzLeeren();
    RechnerUndBenutzerHolen();
    z.sperrPfad = TubestockSperrPfad(tabelle);
    z.sperrBediener = bibliothek().benutzername;
    z.tubestock.neuerSatz = false;
    dbase().multiUser = true;
    z.aktuellerDatensatz = static_cast<qint32>(id);

    const int sperre = MultiUserDatensatzSperren(z.sperrPfad, static_cast<int>(id), z.sperrBediener);
    if (sperre == -1 || sperre == -3) {
        // Another operator holds the record (or its lock cannot be taken): nothing is
        // written, and a batch run must not go on as if the tube were filed.
        p.bestandAbbruch = 1;
        ende();
        return;
    }

    satz.id = static_cast<qint32>(id);
    satz.bezeichnung = edtRNameGesucht ? edtRNameGesucht->text() : QString();
    if (st.chkStapelDatensatzMarkieren)
        satz.markiert = QStringLiteral("ja");
    satz.hatMessung = md.anlageEinschliessen ? QStringLiteral("ja") : QStringLiteral("nein");
    satz.hatBild = st.chkStapelCopyFoto ? QStringLiteral("ja") : QStringLiteral("nein");
    for (int s = 1; s <= 3; ++s) {
        satz.typ[s - 1].clear();
        const QString art = grdRoehrenDaten->cell(s, 1);
        if (art.size() > 1 && z.roehrenartGrid)
            satz.typ[s - 1] = BestandsTypKurz(*z.roehrenartGrid, art);
    }
    // A stabiliser keeps its measured values where its measurement leaves them.
    const bool stabi = satz.typ[0] == QLatin1String("S");
    for (int s = 0; s < 3; ++s)
        satz.system[s] = BestandsProzent(stabi ? grdEmission->cell(1, 3 + 3 * s) : grdEmission->cell(s + 1, 4));
    if (maske)
        if (auto *memo = findChild<QPlainTextEdit *>(QStringLiteral("memDruckbemerkungen")))
            maske->rtfBemerkung->setPlainText(memo->toPlainText());

    qint64 gesperrt = id;
    const auto freigeben = [&] {
        if (gesperrt >= 0)
            MultiUserDatensatzFreigeben(z.sperrPfad, static_cast<int>(gesperrt), z.sperrBediener);
        gesperrt = -1;
        programmordnerSetzen();
    };
    const int position = TubestockDatensatzSchreiben(static_cast<int>(id));
    if (position < 0) {
        MeldungStilFehler();
        Meldung(SpeicherFehlerText(kTubestockTabelle));
        p.bestandAbbruch = 1;
        freigeben();
        ende();
        return;
    }
    if (position != id) {
        // Another workstation appended meanwhile: the record went to the next free place.
        freigeben();
        id = position;
        idZeigen(id);
    }
    Meldung(satz.bezeichnung + Meldungstext(671) + QString::number(id) + QLatin1Char(')'));

    if (md.anlageEinschliessen) {
        BibliothekZustand &v = bibliothek();
        const QString vorher = v.messdatenOrdner;
        const QString ordner = TubestockAnlagenpfad(id) + QLatin1Char('/');
        QDir().mkpath(ordner);
        v.messdatenOrdner = ordner;
        md.speichernAbgebrochen = 0;
        md.autoSpeichern = 1;
        btnMessdatenSpeichernClick();
        md.autoSpeichern = 0;
        const QString log = Pfade::inOrdner(v.einstellungenOrdner, QStringLiteral("savelog.dat"));
        if (QFileInfo::exists(Pfade::finden(log))) {
            const QByteArray text = CodePage::nachAnsi(memMeldungen->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")) + QLatin1String("\r\n"));
            const QString datei = ordner + md.dateiname + QStringLiteral("_log.txt");
            if (!GanzeDatei::schreiben(datei, [&](QIODevice &d) { return d.write(text) == text.size(); }))
                Meldung(SpeicherFehlerText(QFileInfo(datei).fileName()));
        }
        v.messdatenOrdner = vorher;
        if (md.gespeichert.isEmpty()) {
            // No file went into the folder: the record must not claim one.
            satz.hatMessung = QStringLiteral("nein");
            TubestockDatensatzSchreiben(static_cast<int>(id));
        }
        if (md.speichernAbgebrochen == 1) {
            p.bestandAbbruch = 1;
            freigeben();
            ende();
            return;
        }
    }
    freigeben();

    programmordnerSetzen();
    z.neuerDatensatzAngefordert = false;
    z.aktuellerDatensatz = static_cast<qint32>(id);

    if ((st.chkStapelMaskeBVAnzeigen || st.chkStapelFoto) && maske) {
        int tag = 0;
        if (st.chkStapelFoto)
            tag = 1;
        if (!st.chkStapelMaskeBVAnzeigen)
            tag = 2;
        maske->setProperty("tag", tag);
        z.tubestock.editorOffen = true;
        TastenSperrenExecute();
        auto *naechste = findChild<QPushButton *>(QStringLiteral("btnNaechsteID"));
        if (naechste)
            naechste->setEnabled(false);
        maske->show();
        while (z.tubestock.editorOffen && !ProgrammEndet()) {
            WartenMs(250);
            if (!maske->isVisible())
                break;
        }
        TastenFreigebenExecute();
        if (naechste)
            naechste->setEnabled(true);
        raise();
        activateWindow();
        if (st.chkStapelCopyFoto) {
            const QString name = BestandsBildName(edtRNameGesucht ? edtRNameGesucht->text() : QString());
            const QString ordner = Pfade::inOrdner(bibliothek().programmordner, haupt().bilderOrdnerName);
            const QString ziel = Pfade::inOrdner(ordner, name + QStringLiteral(".jpg"));
            QString quelle;
            if (QWidget *kamera = FensterVon(QStringLiteral("TfrmVideoCapture")))
                if (auto *e = kamera->findChild<QLineEdit *>(QStringLiteral("edtDateiname")))
                    quelle = e->text();
            if (!name.isEmpty() && !QFileInfo::exists(Pfade::finden(ziel)) && !quelle.isEmpty()
                && QFileInfo::exists(Pfade::finden(quelle))) {
                DateienKopieren(Pfade::finden(quelle), ziel);
                Meldung(QLatin1Char('\'') + name + Meldungstext(680));
            }
        }
    }
    ende();
}

// ---- Default name of a measured-data file ----

void TfrmHaupt::MessdatenDateinameBilden()
{
    const GeraeteEinstellungen &g = geraet();
    const QDateTime jetzt = Uhr::datumZeit();
    DateinameTeile t;
    t.roehre = edtRNameGesucht ? edtRNameGesucht->text() : QString();
    t.id = edtID ? edtID->text() : QString();
    t.mitId = g.dateinameMitID != 0;
    t.mitProzent = g.dateinameMitProzent != 0;
    if (t.mitProzent)
        t.prozent = SchlechtesteEmissionProzent(*grdEmission, *grdRoehrenDaten);
    t.mitDatum = g.dateinameMitDatum != 0;
    t.datum = jetzt.date();
    t.mitZeit = g.dateinameMitZeit != 0;
    t.zeit = jetzt.time();
    t.text = g.dateinameText;
    pruefung().messdaten.dateiname = MessdatenDateiname(t);
}
